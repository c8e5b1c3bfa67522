// Wayland's keys in the platform's terms: xkbcommon's keysyms (the keyboard
// layout the compositor sent) as virtual-key codes, typed text as the
// layer's characters.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <string_view>

namespace platform::wayland {

// The virtual-key code of a keysym, 0 when it has none.
std::uint8_t VirtualKeyFromKeysym(xkb_keysym_t keysym);

// The virtual-key code of key `code` (an XKB key code: the Linux input code
// plus 8). Letters and digits follow the layout (the key that types "a" is
// 'A'); keys whose layout has no Latin letter or digit fall back to their
// place on a US keyboard; on the keypad Num Lock chooses.
std::uint8_t VirtualKeyOf(xkb_state* state, xkb_keycode_t code);

// The character a key press types when the keyboard gives no text for it:
// the control characters of Return, Backspace, Tab and Escape, Ctrl+letter.
std::uint8_t ControlCharOf(std::uint8_t vk, bool ctrl);

// The Windows-1252 byte of the first character of UTF-8 `text`, 0 when
// there is none, it is a control character or it has no byte.
std::uint8_t Cp1252OfTyped(std::string_view text);

}  // namespace platform::wayland
