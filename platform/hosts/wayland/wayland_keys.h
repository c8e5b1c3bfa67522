// Wayland's keys in the platform's terms: xkbcommon's keysyms (the keyboard
// layout the compositor sent) as virtual-key codes, typed text as the
// layer's characters.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace platform::wayland {

// The virtual-key code of a keysym, 0 when it has none.
std::uint8_t VirtualKeyFromKeysym(xkb_keysym_t keysym);

// The virtual-key code of key `code` (an XKB key code: the Linux input code
// plus 8). Letters and digits follow the layout (the key that types "a" is
// 'A'); keys whose layout has no Latin letter or digit fall back to their
// place on a US keyboard; on the keypad Num Lock chooses.
std::uint8_t VirtualKeyOf(xkb_state* state, xkb_keycode_t code);

}  // namespace platform::wayland
