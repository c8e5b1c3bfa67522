// The window a screen-saver daemon gives us to draw into.
#pragma once

#include <optional>
#include <string_view>

namespace platform::hosts {

// A window id as screen-saver daemons pass it: hexadecimal with 0x, or
// decimal. Nothing for text that is not a non-zero 32-bit id.
std::optional<unsigned long> ParseWindowId(std::string_view text);

}  // namespace platform::hosts
