// The password encoding on any text of up to 20 characters: same length, no
// zero byte, the same for any case of the text, every byte either one a
// mixing step may write or the upper-cased typed byte, and deterministic.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "password/encoding.h"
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

  std::string upper = typed;
  AnsiUpper(upper.data());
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
  return 0;
}
