// What a key press types, in the platform's terms, whatever display system
// reported it: the control characters of keys, and typed UTF-8 as
// Windows-1252.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::hosts {

// The character a key press types when the desktop sends no text for it: the
// control characters of Return, Backspace, Tab and Escape, and Ctrl+letter.
std::uint8_t ControlCharForKey(std::uint8_t vk, bool ctrl);

// The Windows-1252 byte of the first character of UTF-8 `text` (what the
// display reports as typed), 0 when the text is empty or the character has
// no byte.
std::uint8_t Cp1252FromTypedText(std::string_view text);

}  // namespace platform::hosts
