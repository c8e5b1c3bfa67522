// Windows-1252, the 8-bit text of the program, against Unicode and UTF-8 at
// the edges (fonts, keyboard input, the settings file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t UnicodeFromCp1252(std::uint8_t byte);
// The Windows-1252 byte for `c`, or nothing when it has none.
std::optional<std::uint8_t> Cp1252FromUnicode(char32_t c);

bool IsValidUtf8(std::string_view bytes);
// Decodes one well-formed UTF-8 sequence at `i` and moves `i` past it;
// nothing (and `i` unmoved) when the bytes there are not one.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t c);
std::string Utf8FromCp1252(std::string_view text);
// Characters without a Windows-1252 byte become '?'.
std::string Cp1252FromUtf8(std::string_view utf8);

// Upper and lower case of Windows-1252 bytes by the platform's ANSI rules,
// the accented letters included: the one case folding of the layer (class
// and template names, mnemonics, edit styles, sort orders, AnsiUpper).
char UpperCp1252(char c);
char LowerCp1252(char c);
std::string UpperCp1252(std::string_view text);
std::string LowerCp1252(std::string_view text);
// <0, 0, >0 comparing the upper-cased bytes of `a` and `b`.
int CompareUpperCp1252(std::string_view a, std::string_view b);

}  // namespace platform
