// SDL's keys and typed text in the platform's terms: virtual-key codes and
// Windows-1252 characters.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace platform::sdl {

// The virtual-key code of a key, 0 for keys the platform has no code for.
// Letters and digits follow the keyboard layout (the key that types "a" is
// 'A'); other keys fall back to their position on a US keyboard.
std::uint8_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// The character a key press types when the desktop sends no text for it: the
// control characters of Return, Backspace, Tab and Escape, and Ctrl+letter.
std::uint8_t ControlCharForKey(std::uint8_t vk, bool ctrl);

// The Windows-1252 byte of the first character of UTF-8 `text` (what SDL
// reports as typed), 0 when the text is empty or the character has no byte.
std::uint8_t Cp1252FromTypedText(std::string_view text);

}  // namespace platform::sdl
