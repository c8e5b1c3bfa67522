// Several keys set at once on any bytes: the document is the one that
// setting them one by one, with the file written out and read back between
// them, gives, to the byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/profile_document.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
using platform::profile::Document;
using strolla2_fuzz::Check;

struct Key {
  std::string section, key, value;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int count = input.ConsumeIntegralInRange(1, 6);
  std::vector<Key> keys;
  for (int i = 0; i < count; ++i) {
    // Few names, so that the same section and key come again.
    Key k{std::string(platform::profile::TrimName(input.ConsumeRandomLengthString(6))),
          std::string(platform::profile::TrimName(input.ConsumeRandomLengthString(6))),
          platform::profile::OneLineValue(input.ConsumeRandomLengthString(16))};
    if (!platform::profile::IsValidSectionName(k.section) || !platform::profile::IsValidKeyName(k.key)) return 0;
    keys.push_back(std::move(k));
  }
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  std::string oneByOne = bytes;
  for (const Key& k : keys) {
    Document document(oneByOne);
    document.Set(k.section, k.key, k.value);
    oneByOne = document.Serialize();
  }
  std::vector<Document::Assignment> assignments;
  for (const Key& k : keys) assignments.push_back({k.section, k.key, k.value});
  Document document(bytes);
  document.SetAll(assignments);
  Check(document.Serialize() == oneByOne);
  return 0;
}
