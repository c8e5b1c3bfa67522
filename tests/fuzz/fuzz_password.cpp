// The password encoding on any text of up to 20 characters: same length, no
// zero byte, the same for any case of the text, every byte either one a
// mixing step may write or the upper-cased typed byte, and deterministic.
// The stored form of the program's text: the same for its upper and lower
// case, matched by the text, and one Windows-1252 character a byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "password/encoding.h"
#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

bool Accepted(unsigned char c) {
  return (c >= 0x21 && c <= 0x7E && c != '=' && c != '[' && c != ']') || c == 0x91 || c == 0x92 || c >= 0xA0;
}

std::string Encoded(std::string text) {
  char buffer[kPasswordBufferSize] = {};
  std::memcpy(buffer, text.data(), text.size());
  EncodePassword(buffer);
  return std::string(buffer, text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string typed = input.ConsumeRandomLengthString(kPasswordBufferSize - 1);
  typed = typed.substr(0, typed.find('\0'));
  const std::string encoded = Encoded(typed);
  Check(std::strlen(encoded.c_str()) == typed.size());  // no zero byte inside
  Check(Encoded(typed) == encoded);

  // The 8-bit encoding upper-cases by Windows-1252's rules.
  const std::string upper = platform::UpperCp1252(typed);
  Check(Encoded(upper) == encoded);
  std::string lower = typed;
  for (char& c : lower) {
    // The lower case of what AnsiUpper raises, as the typed text could have been.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Check(lstrcmpi(Encoded(lower).c_str(), encoded.c_str()) == 0);
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    Check(Accepted(c) || c == static_cast<unsigned char>(upper[i]));
  }

  // The same bytes as the program's text (stray bytes are Windows-1252).
  const std::string form = EncodedPassword(typed);
  const std::string text = platform::Utf8FromText(typed);
  Check(form == EncodedPassword(text));
  // Either case, where it spells the same word as a keyboard would type it:
  // a mapping that makes more characters than a person sees (ß as SS, a
  // Greek iota subscript as a capital iota) or that leads to another capital
  // (the theta symbol's small letter is theta's) is no such spelling.
  const std::string textUpper = platform::UpperText(text);
  for (const std::string& cased : {textUpper, platform::LowerText(text)}) {
    if (platform::CharacterCount(cased) == platform::CharacterCount(text) && platform::UpperText(cased) == textUpper)
      Check(form == EncodedPassword(cased));
  }
  Check(PasswordMatches(typed.c_str(), form.c_str()));
  Check(platform::IsValidUtf8(form));
  const std::optional<std::string> bytes = platform::Cp1252FromText(form);
  Check(bytes.has_value() && bytes->find('\0') == std::string::npos);
  Check(form.size() < static_cast<std::size_t>(kPasswordBufferSize));
  if (platform::IsWithinCp1252(typed) && platform::IsValidUtf8(typed) &&
      platform::CharacterCount(typed) <= kPasswordLimit) {
    Check(form == platform::Utf8FromCp1252(Encoded(*platform::Cp1252FromText(platform::ComposedText(typed)))));
  }
  return 0;
}
