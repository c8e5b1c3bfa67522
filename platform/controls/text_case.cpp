/*
 * Changes the case of single Windows-1252 bytes by arithmetic and a few fixed pairs, with no
 * locale involved, and orders strings by their upper-cased bytes.
 */
#include "platform/controls/text_case.h"

#include <cstdint>

namespace platform::controls {

namespace {
// Where char is signed, 0xE0 would read as -32 and miss the range tests below; through uint8_t it
// is 224.
std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }
char Char(int b) { return static_cast<char>(static_cast<std::uint8_t>(b)); }
}  // namespace

char UpperCp1252(char c) {
  const int b = Byte(c);
  if (b >= 'a' && b <= 'z') return Char(b - 0x20);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return Char(b - 0x20);  // 0xF7 is the division sign
  switch (b) {
    case 0x9A: return Char(0x8A);  // s caron
    case 0x9C: return Char(0x8C);  // oe
    case 0x9E: return Char(0x8E);  // z caron
    case 0xFF: return Char(0x9F);  // y diaeresis
    default: return c;
  }
}

char LowerCp1252(char c) {
  const int b = Byte(c);
  if (b >= 'A' && b <= 'Z') return Char(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return Char(b + 0x20);  // 0xD7 is the multiplication sign
  switch (b) {
    case 0x8A: return Char(0x9A);
    case 0x8C: return Char(0x9C);
    case 0x8E: return Char(0x9E);
    case 0x9F: return Char(0xFF);
    default: return c;
  }
}

// When one string is a prefix of the other, the shorter sorts first: "AB" comes before "abc".
// Accents are not folded, so e acute (upper-cased 0xC9) sorts after "z" (0x5A).
int CompareUpperCp1252(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ua = Byte(UpperCp1252(a[i]));
    const int ub = Byte(UpperCp1252(b[i]));
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform::controls
