#include "platform/base/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/cp1252.h"

namespace platform {

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  if (auto c = DecodeUtf8(text, i)) return *c;
  return UnicodeFromCp1252(static_cast<std::uint8_t>(text[i++]));
}

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text in UTF-16 for ICU, with the byte offset where each unit's
// character starts (and, last, the text's size).
struct Utf16 {
  std::u16string units;
  std::vector<std::uint32_t> byteAt;
};

Utf16 ToUtf16(std::string_view text) {
  Utf16 u;
  u.units.reserve(text.size());
  u.byteAt.reserve(text.size() + 1);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto start = static_cast<std::uint32_t>(i);
    const char32_t c = NextCodePoint(text, i);
    if (c >= 0x10000) {
      u.units.push_back(static_cast<char16_t>(U16_LEAD(c)));
      u.units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
      u.byteAt.push_back(start);
      u.byteAt.push_back(start);
    } else {
      u.units.push_back(static_cast<char16_t>(c));
      u.byteAt.push_back(start);
    }
  }
  u.byteAt.push_back(static_cast<std::uint32_t>(text.size()));
  return u;
}

std::string FromUtf16(const char16_t* units, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n;) {
    UChar32 c = 0;
    U16_NEXT(units, i, n, c);
    AppendUtf8(out, static_cast<char32_t>(c));
  }
  return out;
}

template <typename Map>
std::string MapText(std::string_view text, bool sameSize, Map map, char (*byteMap)(char)) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    if (!DecodeUtf8(text, i)) {
      // A run of stray bytes keeps its 8-bit form, changed byte by byte, as
      // long as the changed bytes stay stray: an upper-cased byte may
      // otherwise join its neighbour into a UTF-8 sequence of another
      // character (î¸ → Î¸ would read as θ). Such a run is written out as the
      // characters it stands for, or kept as it is when `sameSize`.
      // Only stray bytes can join: a well-formed sequence is whole on both
      // sides, so the run is judged by itself.
      std::size_t end = start;
      for (std::size_t j = start; j < text.size();) {
        const std::size_t at = j;
        if (DecodeUtf8(text, j)) break;
        j = at + 1;
        end = j;
      }
      std::string run(text.substr(start, end - start));
      for (char& b : run) b = byteMap(b);
      std::size_t k = 0;
      bool stillStray = true;
      while (stillStray && k < run.size()) {
        const std::size_t at = k;
        stillStray = !DecodeUtf8(run, k);
        k = at + 1;
      }
      if (stillStray) {
        out += run;
      } else if (sameSize) {
        out.append(text.substr(start, end - start));
      } else {
        for (char b : run) AppendUtf8(out, UnicodeFromCp1252(static_cast<std::uint8_t>(b)));
      }
      i = end;
      continue;
    }
    i = start;
    const char32_t c = NextCodePoint(text, i);
    std::string mapped;
    AppendUtf8(mapped, map(c));
    if (sameSize && mapped.size() > i - start)
      out.append(text.substr(start, i - start));
    else
      out += mapped;
  }
  return out;
}

// The weight of a character in CompareNoCase: Windows-1252 characters by their
// upper-cased byte, the others case-folded after all of those.
std::uint32_t NoCaseWeight(char32_t c) {
  if (auto b = Cp1252FromUnicode(c)) return static_cast<std::uint8_t>(UpperCp1252(static_cast<char>(*b)));
  const auto folded = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
  if (auto b = Cp1252FromUnicode(folded)) return static_cast<std::uint8_t>(UpperCp1252(static_cast<char>(*b)));
  return 0x100 + folded;
}

// <0, 0, >0 over the first characters of both; `prefixOnly` stops at the end of `b`.
int CompareWeights(std::string_view a, std::string_view b, bool prefixOnly) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint32_t wa = NoCaseWeight(NextCodePoint(a, i));
    const std::uint32_t wb = NoCaseWeight(NextCodePoint(b, j));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (j == b.size() && (prefixOnly || i == a.size())) return 0;
  return i == a.size() ? -1 : 1;
}

// The collator of sorted lists: Unicode's root order, with the characters of
// Windows-1252 placed as the 8-bit platform ordered them (their upper-cased
// bytes): those up to '@' just before the letters, the letters a to z where
// they are, everything from '[' on just after z. Other letters keep their
// places beside their base letters; only case is left out (secondary strength).
std::u16string OrderRules() {
  std::vector<int> bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(b);
  auto upper = [](int b) { return static_cast<std::uint8_t>(UpperCp1252(static_cast<char>(b))); };
  std::stable_sort(bytes.begin(), bytes.end(), [&](int x, int y) { return upper(x) < upper(y); });
  std::u16string rules = u"&[before 1]a";
  bool afterZ = false;
  int previousUpper = -1;
  for (int b : bytes) {
    const int u = upper(b);
    if (u >= 'A' && u <= 'Z') continue;  // the letters keep their root places
    if (u > 'Z' && !afterZ) {
      rules += u"&z";
      afterZ = true;
      previousUpper = -1;
    }
    rules += u == previousUpper ? u"<<<" : u"<";
    previousUpper = u;
    // Every character quoted, so that none is taken as syntax; '' is a quote.
    const char32_t c = UnicodeFromCp1252(static_cast<std::uint8_t>(b));
    if (c == U'\'') {
      rules += u"''";
    } else {
      rules += u"'";
      rules.push_back(static_cast<char16_t>(c));
      rules += u"'";
    }
  }
  return rules;
}

UCollator* Collator() {
  static UCollator* collator = [] {
    const std::u16string rules = OrderRules();
    UErrorCode status = U_ZERO_ERROR;
    UParseError error{};
    UCollator* c = ucol_openRules(reinterpret_cast<const UChar*>(rules.data()), static_cast<int32_t>(rules.size()),
                                  UCOL_DEFAULT, UCOL_SECONDARY, &error, &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      c = ucol_open("", &status);  // the root order: still one order for all
      if (U_FAILURE(status)) return static_cast<UCollator*>(nullptr);
      ucol_setStrength(c, UCOL_SECONDARY);
    }
    return c;
  }();
  return collator;
}

UBreakIterator* Characters() {
  static UBreakIterator* it = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    return U_FAILURE(status) ? static_cast<UBreakIterator*>(nullptr) : b;
  }();
  return it;
}

// Every character boundary of `text`, its start and end included.
std::vector<std::size_t> Boundaries(std::string_view text) {
  std::vector<std::size_t> out;
  out.reserve(text.size() + 1);
  out.push_back(0);
  if (IsAscii(text)) {
    for (std::size_t i = 1; i <= text.size(); ++i) {
      if (!(text[i - 1] == '\r' && i < text.size() && text[i] == '\n')) out.push_back(i);
    }
    return out;
  }
  const Utf16 u = ToUtf16(text);
  UBreakIterator* it = Characters();
  UErrorCode status = U_ZERO_ERROR;
  if (it != nullptr)
    ubrk_setText(it, reinterpret_cast<const UChar*>(u.units.data()), static_cast<int32_t>(u.units.size()), &status);
  if (it == nullptr || U_FAILURE(status)) {
    // One character a code point.
    std::size_t i = 0;
    while (i < text.size()) {
      NextCodePoint(text, i);
      out.push_back(i);
    }
    return out;
  }
  for (int32_t b = ubrk_following(it, 0); b != UBRK_DONE; b = ubrk_next(it)) {
    out.push_back(u.byteAt[static_cast<std::size_t>(b)]);
  }
  ubrk_setText(it, nullptr, 0, &status);
  return out;
}

}  // namespace

std::string Utf8FromText(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) AppendUtf8(out, NextCodePoint(text, i));
  return out;
}

std::optional<std::string> Cp1252FromText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = Cp1252FromUnicode(NextCodePoint(text, i));
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

bool IsWithinCp1252(std::string_view text) {
  if (IsAscii(text)) return true;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!Cp1252FromUnicode(NextCodePoint(text, i))) return false;
  }
  return true;
}

char32_t UpperChar(char32_t c) {
  if (auto b = Cp1252FromUnicode(c))
    return UnicodeFromCp1252(static_cast<std::uint8_t>(UpperCp1252(static_cast<char>(*b))));
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t LowerChar(char32_t c) {
  if (auto b = Cp1252FromUnicode(c))
    return UnicodeFromCp1252(static_cast<std::uint8_t>(LowerCp1252(static_cast<char>(*b))));
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::string UpperText(std::string_view text, bool sameSize) {
  if (IsAscii(text)) return UpperCp1252(text);
  return MapText(text, sameSize, UpperChar, [](char c) { return UpperCp1252(c); });
}

std::string LowerText(std::string_view text, bool sameSize) {
  if (IsAscii(text)) return LowerCp1252(text);
  return MapText(text, sameSize, LowerChar, [](char c) { return LowerCp1252(c); });
}

int CompareNoCase(std::string_view a, std::string_view b) { return CompareWeights(a, b, false); }

std::string NoCaseKey(std::string_view text) {
  if (IsAscii(text)) return UpperCp1252(text);
  std::string key;
  key.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint32_t w = NoCaseWeight(NextCodePoint(text, i));
    if (w < 0x100) {
      key.push_back(static_cast<char>(w));  // never 0xFF: ÿ upper-cases to 0x9F
    } else {
      key.push_back('\xFF');
      key.push_back(static_cast<char>((w >> 16) & 0xFF));
      key.push_back(static_cast<char>((w >> 8) & 0xFF));
      key.push_back(static_cast<char>(w & 0xFF));
    }
  }
  return key;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return CompareWeights(text, prefix, true) == 0;
}

int CollateText(std::string_view a, std::string_view b) {
  // Within Windows-1252 the collator agrees with the 8-bit order; that is quicker.
  if (IsWithinCp1252(a) && IsWithinCp1252(b)) {
    return CompareUpperCp1252(*Cp1252FromText(a), *Cp1252FromText(b));
  }
  UCollator* c = Collator();
  if (c == nullptr) return CompareNoCase(a, b);
  const std::string ua = Utf8FromText(a);
  const std::string ub = Utf8FromText(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(c, ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                                              static_cast<int32_t>(ub.size()), &status);
  if (U_FAILURE(status)) return CompareNoCase(a, b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::size_t NextCharacter(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const std::vector<std::size_t> b = Boundaries(text);
  return *std::upper_bound(b.begin(), b.end(), at);
}

std::size_t PreviousCharacter(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  at = std::min(at, text.size());
  const std::vector<std::size_t> b = Boundaries(text);
  return *(std::lower_bound(b.begin(), b.end(), at) - 1);
}

std::size_t CharacterStart(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const std::vector<std::size_t> b = Boundaries(text);
  return *(std::upper_bound(b.begin(), b.end(), at) - 1);
}

std::size_t CharacterCount(std::string_view text) { return Boundaries(text).size() - 1; }

std::size_t CharacterPrefix(std::string_view text, std::size_t count) {
  const std::vector<std::size_t> b = Boundaries(text);
  return count + 1 < b.size() ? b[count] : text.size();
}

std::string_view FitCharacters(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // What follows the cut beyond its next character does not move it.
  const std::string_view around = text.substr(0, bytes + 8);
  return text.substr(0, CharacterStart(around, bytes));
}

namespace {

std::string Normalized(std::string_view text, const UNormalizer2* (*instance)(UErrorCode*)) {
  if (IsAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = instance(&status);
  const Utf16 u = ToUtf16(text);
  if (U_FAILURE(status)) return Utf8FromText(text);
  std::u16string out(u.units.size() * 3 + 1, u'\0');
  const int32_t n =
      unorm2_normalize(nfc, reinterpret_cast<const UChar*>(u.units.data()), static_cast<int32_t>(u.units.size()),
                       reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &status);
  if (U_FAILURE(status)) return Utf8FromText(text);
  return FromUtf16(out.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string ComposedText(std::string_view text) { return Normalized(text, unorm2_getNFCInstance); }
std::string DecomposedText(std::string_view text) { return Normalized(text, unorm2_getNFDInstance); }

}  // namespace platform
