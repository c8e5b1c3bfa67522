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
    case VK_ESCAPE:
      return vk;
    default:
      break;
  }
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 1);
  return 0;
}

std::u32string CharactersOfTypedText(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<char32_t> c = DecodeUtf8(text, i);
    if (!c) {
      ++i;
      continue;
    }
    if (*c >= 0x20 && *c != 0x7F) out.push_back(*c);
  }
  return out;
}

}  // namespace platform::hosts
