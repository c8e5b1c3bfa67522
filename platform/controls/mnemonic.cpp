/*
 * Splits the '&' marks from a control text in one pass, noting the byte index where the first
 * marked character lands, from which MnemonicOf then decodes a whole code point.
 */
#include "platform/controls/mnemonic.h"

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"

namespace platform::controls {

PrefixedText StripPrefix(std::string_view text) {
  PrefixedText out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A trailing '&' has nothing to mark and is copied. "A&&B&C" gives "A&BC" with underlined 3.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      // The first single '&' is the mnemonic.
      if (text[i] != '&' && out.underlined < 0) out.underlined = static_cast<int>(out.shown.size());
    }
    out.shown.push_back(text[i]);
  }
  return out;
}

char32_t MnemonicOf(std::string_view text) {
  const PrefixedText p = StripPrefix(text);
  if (p.underlined < 0) return 0;
  auto at = static_cast<std::size_t>(p.underlined);
  return UpperChar(NextCodePoint(p.shown, at));
}

}  // namespace platform::controls
