#include "password/encoding.h"

#include <cstring>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"

bool IsAcceptedPasswordByte(BYTE b) {
  if (b >= 0x21 && b <= 0x7E) return b != '=' && b != '[' && b != ']';
  return (b >= 0x91 && b <= 0x92) || b >= 0xA0;
}

int MixByte(BYTE& cell, std::uint16_t value) {
  const auto mixed = static_cast<BYTE>(cell ^ (value & 0xFF));
  if (!IsAcceptedPasswordByte(mixed)) return 0;
  cell = mixed;
  return 1;
}

void ScrambleText(char* text) {
  const auto n = static_cast<std::uint16_t>(lstrlen(text));
  if (n == 0) return;
  auto at = [text](int j) -> BYTE { return static_cast<BYTE>(text[j]); };
  auto mixFirst = [&](int j) {
    BYTE c = at(j);
    MixByte(c, n);
    MixByte(c, PasswordMixByte);
    text[j] = static_cast<char>(c);
  };
  // `previous` is the position visited just before, already rewritten.
  auto mixNext = [&](int j, int previous) {
    BYTE c = at(j);
    MixByte(c, n);
    MixByte(c, static_cast<std::uint16_t>(j));
    MixByte(c, at(previous));
    text[j] = static_cast<char>(c);
  };

  mixFirst(0);
  for (int j = 1; j < n; ++j) mixNext(j, j - 1);
  if (n < 2) return;
  mixFirst(n - 1);
  for (int j = n - 2; j >= 0; --j) mixNext(j, j + 1);
}

void EncodePassword(char* password) {
  for (char* p = password; *p != '\0'; ++p) *p = platform::UpperCp1252(*p);
  ScrambleText(password);
}

namespace {

// The upper case a password is stored in. Within Windows-1252 its own rules;
// a letter beyond it whose small letter Windows-1252 has (Ƒ and ƒ, ẞ and ß,
// the Kelvin sign and k) is taken as that small letter first, so that both
// spellings reach the same upper case.
std::string PasswordCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = platform::NextCodePoint(text, i);
    if (!platform::Cp1252FromUnicode(c) && platform::Cp1252FromUnicode(platform::LowerChar(c)))
      c = platform::LowerChar(c);
    platform::AppendUtf8(out, platform::UpperChar(c));
  }
  return out;
}

}  // namespace

std::string EncodedPassword(std::string_view typed) {
  // Cased letter by letter with the accents apart, then composed, so that
  // every spelling of the same letters in any case meets.
  const std::string_view counted = typed.substr(0, platform::CharacterPrefix(typed, kPasswordLimit));
  const std::string upper = platform::ComposedText(PasswordCase(platform::DecomposedText(counted)));
  std::string bytes = platform::Cp1252FromText(upper).value_or(platform::Utf8FromText(upper));
  ScrambleText(bytes.data());
  return platform::Utf8FromCp1252(bytes);
}

bool PasswordMatches(const char* typed, const char* stored) {
  const std::string encoded = EncodedPassword(typed != nullptr ? typed : "");
  return lstrcmpi(encoded.c_str(), stored != nullptr ? stored : "") == 0;
}
