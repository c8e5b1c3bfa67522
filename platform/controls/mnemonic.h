// '&' prefixes in control texts: "&Help" shows an underlined H and makes
// Alt+H (or H alone, where the dialog manager allows it) choose the control;
// "&&" is a plain '&'.
#pragma once

#include <string>
#include <string_view>

namespace platform::controls {

// The mnemonic character, upper-cased (UpperChar), or 0 for none.
char32_t MnemonicOf(std::string_view text);

struct PrefixedText {
  std::string shown;    // the text without its prefix marks
  int underlined = -1;  // index in `shown` of the underlined character, -1 for none
};
PrefixedText StripPrefix(std::string_view text);

}  // namespace platform::controls
