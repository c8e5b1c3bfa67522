/*
 * Converts text between Windows-1252 and UTF-8 by way of single Unicode code points, and changes
 * case and compares in Windows-1252 bytes. The string conversions loop over the one-character
 * functions, with DecodeUtf8 moving the index through UTF-8 input. Both directions use the same
 * table for 0x80 to 0x9F, so a byte turned into a character comes back as the same byte.
 */
#include "platform/base/cp1252.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {
// 0x80 to 0x9F; 0 marks the five bytes that have no character.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Does not check `c`: a surrogate or a value above 0x10FFFF is written too, in a form that
// DecodeUtf8 rejects.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // 0x20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// `i` must be below s.size(), since the first byte is read unchecked.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last continuation byte sits at i + extra. A three-byte lead at 4 in a text of 6 bytes
  // needs index 6, so it is refused.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Refuses values written longer than needed, surrogates and values past Unicode's end. C0 AF
  // would give 0x2F, below the 0x80 that two bytes must reach.
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

char32_t UnicodeFromCp1252(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    char32_t c = kHigh[byte - 0x80];
    return c != 0 ? c : byte;  // the five holes pass through as C1 controls
  }
  return byte;
}

std::optional<std::uint8_t> Cp1252FromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  // The counterpart of the holes in UnicodeFromCp1252: 0x81 returns to byte 0x81, but 0x80 has no
  // byte here, because byte 0x80 stands for 0x20AC.
  if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) return static_cast<std::uint8_t>(c);
  return std::nullopt;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  // Ends because each successful decoding moves `i` by at least one byte. An empty text is valid.
  while (i < bytes.size()) {
    if (!DecodeUtf8(bytes, i)) return false;
  }
  return true;
}

std::string Utf8FromCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendUtf8(out, UnicodeFromCp1252(static_cast<std::uint8_t>(ch)));
  return out;
}

std::string Cp1252FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto c = DecodeUtf8(utf8, i);
    if (!c) {
      out.push_back('?');
      ++i;
      continue;
    }
    auto b = Cp1252FromUnicode(*c);
    out.push_back(b ? static_cast<char>(*b) : '?');
  }
  return out;
}

namespace {
// Where char is signed, 0xE0 would be negative and miss the range tests below; this makes it 0 to
// 255.
std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }
char Char(int b) { return static_cast<char>(static_cast<std::uint8_t>(b)); }
}  // namespace

// Letters mostly lie 0x20 above their capitals, so 0xE9 becomes 0xC9. The switch holds the pairs
// that do not, or that lie in 0x80 to 0x9F; a byte without a capital here, such as 0xDF, is
// returned unchanged.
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

std::string UpperCp1252(std::string_view text) {
  std::string out(text);
  // The char overload is chosen here, one byte for one, so the length stays the same.
  for (char& c : out) c = UpperCp1252(c);
  return out;
}

std::string LowerCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerCp1252(c);
  return out;
}

// Orders by unsigned byte value, not by alphabet: 0xC9 comes after 'Z'. When one text begins the
// other, the shorter comes first, so "ab" against "ABC" gives -1.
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

}  // namespace platform
