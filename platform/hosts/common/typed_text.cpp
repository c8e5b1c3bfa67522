#include "platform/hosts/common/typed_text.h"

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

std::uint8_t Cp1252FromTypedText(std::string_view text) {
  if (text.empty()) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  char32_t c = 0;
  std::size_t length = 0;
  if (s[0] < 0x80) {
    c = s[0];
    length = 1;
  } else if ((s[0] & 0xE0) == 0xC0) {
    c = s[0] & 0x1F;
    length = 2;
  } else if ((s[0] & 0xF0) == 0xE0) {
    c = s[0] & 0x0F;
    length = 3;
  } else if ((s[0] & 0xF8) == 0xF0) {
    c = s[0] & 0x07;
    length = 4;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (s[i] & 0x3F);
  }
  // Control characters come from ControlCharForKey, never from text.
  if (c < 0x20 || c == 0x7F) return 0;
  return Cp1252FromUnicode(c).value_or(0);
}

}  // namespace platform::hosts
