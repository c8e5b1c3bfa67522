// The virtual-key codes the SDL host's two keyboards (SDL's and X11 saver
// mode's) produce; until the platform has one header of them for the hosts.
#pragma once

#include <cstdint>

namespace platform::sdl {

inline constexpr std::uint8_t kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D, kVkShift = 0x10,
                              kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14,
                              kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23,
                              kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
                              kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkLWin = 0x5B,
                              kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A,
                              kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F,
                              kVkF1 = 0x70, kVkF13 = 0x7C, kVkNumLock = 0x90, kVkScroll = 0x91;
// The punctuation keys of a US keyboard, by the characters they type there.
inline constexpr std::uint8_t kVkSemicolon = 0xBA, kVkEquals = 0xBB, kVkComma = 0xBC, kVkMinus = 0xBD,
                              kVkPeriod = 0xBE, kVkSlash = 0xBF, kVkGrave = 0xC0, kVkLeftBracket = 0xDB,
                              kVkBackslash = 0xDC, kVkRightBracket = 0xDD, kVkQuote = 0xDE;

}  // namespace platform::sdl
