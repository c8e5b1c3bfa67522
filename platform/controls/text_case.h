// Upper- and lower-casing of Windows-1252 bytes, the way the platform's
// ANSI case mapping does it (letters with accents included), for edit
// styles and the list box's sort order.
#pragma once

#include <string_view>

namespace platform::controls {

char UpperCp1252(char c);
char LowerCp1252(char c);
// <0, 0, >0 comparing the upper-cased bytes of `a` and `b`.
int CompareUpperCp1252(std::string_view a, std::string_view b);

}  // namespace platform::controls
