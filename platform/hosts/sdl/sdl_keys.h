// SDL's keys in the platform's terms: virtual-key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// The virtual-key code of a key, 0 for keys the platform has no code for.
// Letters and digits follow the keyboard layout (the key that types "a" is
// 'A'); other keys fall back to their position on a US keyboard.
std::uint8_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace platform::sdl
