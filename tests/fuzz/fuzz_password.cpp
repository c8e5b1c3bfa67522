// The 8-bit password encoding on any bytes of up to 20: same length, no zero
// byte, the same for any case of the bytes by the Windows-1252 rules, every
// byte either one a mixing step may write or the upper-cased typed byte, and
// deterministic. The stored form of any text: deterministic, UTF-8 without a
// zero byte, and matched by the text again and, for UTF-8, by its upper case.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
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

  // The 8-bit encoding upper-cases each byte as Windows-1252 does; UTF-8 of
  // any case is the stored form's business, below.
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

  const std::string stored = EncodedPassword(typed);
  Check(EncodedPassword(typed) == stored);
  Check(platform::IsValidUtf8(stored) && stored.find('\0') == std::string::npos);
  Check(PasswordMatches(typed.c_str(), stored.c_str()));
  // Caps Lock on: the upper case of what a keyboard types (UTF-8) matches too.
  if (platform::IsValidUtf8(typed)) Check(PasswordMatches(platform::UpperText(typed).c_str(), stored.c_str()));
  return 0;
}
