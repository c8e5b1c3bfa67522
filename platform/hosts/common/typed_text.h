// What a key press types, in the platform's terms, whatever display system
// reported it: the control characters of keys, and the characters of typed
// UTF-8 (an input method may commit several at once).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/host.h"

namespace platform::hosts {

// The character a key press types when the desktop sends no text for it: the
// control characters of Return, Backspace, Tab and Escape, and Ctrl+letter.
std::uint8_t ControlCharForKey(std::uint8_t vk, bool ctrl);

// The characters of UTF-8 `text` (what the display reports as typed), in
// order: control characters are left out (they come from the keys), and so
// is what is not well-formed UTF-8.
std::u32string CharactersOfTypedText(std::string_view text);

// The presses a key press makes when it types `typed`: the press itself with
// the control character of its key (`ctrl` for Ctrl held) or else the first
// typed character, then a press of no key for each further character (an
// input method's commit). Nothing when the press has neither key nor character.
std::vector<InputEvent> TypedPresses(InputEvent press, std::u32string_view typed, bool ctrl);

}  // namespace platform::hosts
