/*
 * Works out the characters and presses that one key event stands for. CharactersOfTypedText
 * filters the text, and TypedPresses turns characters into events, asking ControlCharForKey first
 * because a control character replaces the whole text.
 */
#include "platform/hosts/common/typed_text.h"

#include <optional>

#include "platform/base/cp1252.h"
#include "platform/base/virtual_keys.h"

namespace platform::hosts {

std::uint8_t ControlCharForKey(std::uint8_t vk, bool ctrl) {
  switch (vk) {
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE: return vk;
    default: break;
  }
  // Ctrl+C gives 'C' - 'A' + 1 = 3.
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 1);
  return 0;
}

std::u32string CharactersOfTypedText(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<char32_t> c = DecodeUtf8(text, i);
    // Skipping a byte after a failed decode keeps the loop moving, and text after the malformed
    // part is still read.
    if (!c) {
      ++i;
      continue;
    }
    if (*c >= 0x20 && *c != 0x7F) out.push_back(*c);
  }
  return out;
}

std::vector<InputEvent> TypedPresses(InputEvent press, std::u32string_view typed, bool ctrl) {
  std::vector<InputEvent> out;
  press.ch = typed.empty() ? 0 : typed.front();
  if (const std::uint8_t control = ControlCharForKey(press.vk, ctrl); control != 0) {
    press.ch = control;
    typed = {};
  }
  if (press.vk == 0 && press.ch == 0) return out;
  out.push_back(press);
  for (std::size_t i = 1; i < typed.size(); ++i) {
    InputEvent more = press;
    more.vk = 0;
    more.repeat = false;
    more.ch = typed[i];
    out.push_back(more);
  }
  return out;
}

}  // namespace platform::hosts
