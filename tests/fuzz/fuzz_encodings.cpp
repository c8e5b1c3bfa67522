// Windows-1252 against UTF-8: the validator agrees with the C library's UTF-8
// decoder (iconv), and each direction gives back what the other took. The
// program's text (UTF-8, stray bytes as Windows-1252): its characters as a
// person sees them tile it, and case and order are consistent.
#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

// The reference: iconv's UTF-8 decoder, and how many characters it found.
bool ReferenceUtf8(std::string_view bytes, std::size_t& characters) {
  static iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  std::string in(bytes);
  std::string out(in.size() * 4 + 4, '\0');
  char* from = in.data();
  std::size_t fromLeft = in.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(decoder, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) return false;
  characters = (out.size() - toLeft) / 4;
  return fromLeft == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t characters = 0;
  const bool valid = ReferenceUtf8(bytes, characters);
  Check(platform::IsValidUtf8(bytes) == valid);

  // From UTF-8: one Windows-1252 byte a character ('?' for those it lacks,
  // and for each byte of a broken sequence).
  const std::string narrow = platform::Cp1252FromUtf8(bytes);
  if (valid) Check(narrow.size() == characters);
  Check(narrow.size() <= bytes.size());

  // From Windows-1252: valid UTF-8, one character a byte, and back again.
  const std::string wide = platform::Utf8FromCp1252(bytes);
  std::size_t wideCharacters = 0;
  Check(ReferenceUtf8(wide, wideCharacters) && wideCharacters == bytes.size());
  Check(platform::IsValidUtf8(wide));
  Check(platform::Cp1252FromUtf8(wide) == bytes);
  for (unsigned char c : bytes) {
    const auto back = platform::Cp1252FromUnicode(platform::UnicodeFromCp1252(c));
    Check(back && *back == c);
  }

  // The program's text: well-formed once written out, the same text when it was.
  const std::string text = platform::Utf8FromText(bytes);
  Check(platform::IsValidUtf8(text));
  if (valid) Check(text == bytes);
  // Its characters: boundaries that only grow, met the same way back, and
  // no cut inside one.
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t next = platform::NextCharacter(text, at);
    Check(next > at && next <= text.size());
    Check(platform::PreviousCharacter(text, next) == at);
    Check(platform::CharacterStart(text, next - 1) == at);
    at = next;
  }
  Check(platform::CharacterCount(text) == count);
  Check(platform::CharacterPrefix(text, count) == text.size());
  Check(platform::IsValidUtf8(platform::FitCharacters(text, text.size() / 2)));
  // Case: equal to its upper and lower case, the same key, and an order.
  const std::string half(text.substr(0, platform::CharacterPrefix(text, count / 2)));
  const std::string rest(text.substr(half.size()));
  if (platform::IsWithinCp1252(text)) Check(platform::CompareNoCase(text, platform::UpperText(text)) == 0);
  Check((platform::CompareNoCase(half, rest) == 0) == (platform::NoCaseKey(half) == platform::NoCaseKey(rest)));
  const int ab = platform::CompareNoCase(half, rest);
  const int ba = platform::CompareNoCase(rest, half);
  Check((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0));
  const int order = platform::CollateText(half, rest);
  const int reverse = platform::CollateText(rest, half);
  Check((order < 0) == (reverse > 0) && (order == 0) == (reverse == 0));
  Check(platform::UpperText(text, true).size() <= text.size());
  return 0;
}
