// The profile document on any bytes: every key reads, and after one edit
// every key the edit did not touch reads back as it read before, the edited
// one as written. An unedited document gives back its bytes exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/unicode.h"
#include "platform/kernel/profile_document.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
using platform::profile::Document;
using platform::profile::SameName;
using strolla2_fuzz::Check;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int edit = input.ConsumeIntegralInRange(0, 2);
  const std::string section(platform::profile::TrimName(input.ConsumeRandomLengthString(24)));
  const std::string key(platform::profile::TrimName(input.ConsumeRandomLengthString(24)));
  const std::string value = platform::profile::OneLineValue(input.ConsumeRandomLengthString(64));
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  Document document(bytes);
  Check(document.Serialize() == bytes);

  struct Entry {
    std::string section, key;
    std::optional<std::string> value;
  };
  std::vector<Entry> entries;
  for (auto& [s, k] : document.Names()) {
    auto v = document.Find(s, k);
    entries.push_back({s, k, std::move(v)});
  }
  if (!platform::profile::IsValidSectionName(section)) return 0;
  if (edit != 2 && !platform::profile::IsValidKeyName(key)) return 0;

  switch (edit) {
    case 0: document.Set(section, key, value); break;
    case 1: document.DeleteKey(section, key); break;
    default: document.DeleteSection(section); break;
  }
  const Document again(document.Serialize());
  for (const Entry& e : entries) {
    const bool touched = SameName(e.section, section) && (edit == 2 || SameName(e.key, key));
    if (!touched) Check(again.Find(e.section, e.key) == e.value);
  }
  // A value comes in as the program's UTF-8, a stray byte standing for its
  // Windows-1252 character, and reads back in that character's UTF-8.
  const auto edited = again.Find(section, key);
  Check(edit == 0 ? edited && *edited == platform::Utf8FromText(value) : !edited);
  return 0;
}
