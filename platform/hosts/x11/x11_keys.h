// X keys in the platform's terms: the virtual-key code of a key event.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace platform::x11 {

// The virtual-key code of the key of `event`, 0 for keys the platform has no
// code for. Letters and digits follow the keyboard layout (the key that types
// "a" is 'A'); a key whose layout has no Latin letter or digit falls back to
// its place on a US keyboard.
std::uint8_t VirtualKeyFromX11(XKeyEvent& event);

// The same for a keysym alone, 0 when it has no code.
std::uint8_t VirtualKeyFromKeysym(KeySym keysym);

}  // namespace platform::x11
