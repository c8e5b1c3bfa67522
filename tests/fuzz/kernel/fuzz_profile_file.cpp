// The private-profile functions on a real control.ini holding any bytes: a
// few reads and writes chosen by the input. What a write reported as done
// reads back; a refused write leaves the file byte for byte; no other key
// changes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_document.h"
#include "platform/testing/testing.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using platform::profile::Document;
using platform::profile::SameName;
using platform::profile::TrimName;
using strolla2_fuzz::Check;

std::string FileBytes() {
  std::ifstream in(strolla2_fuzz::PrivateWindir() + "/control.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Read(const std::string& section, const std::string& key) {
  char buffer[256];
  GetPrivateProfileString(section.c_str(), key.c_str(), "\n", buffer, sizeof buffer, "control.ini");
  return buffer;
}

// A name that may hold anything but a NUL (the functions take C strings).
std::string Name(FuzzedDataProvider& input) {
  std::string s = input.ConsumeRandomLengthString(16);
  return s.substr(0, s.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strolla2_fuzz::PrivateWindir();
  strolla2_fuzz::UseHeadlessHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::testing::ResetLayer();
  FuzzedDataProvider input(data, size);
  strolla2_fuzz::ReplaceControlIni(input.ConsumeRandomLengthString(2048));

  for (int step = 0; step < 4 && input.remaining_bytes() > 0; ++step) {
    const int action = input.ConsumeIntegralInRange(0, 3);
    const std::string section = Name(input);
    const std::string key = Name(input);
    const std::string value = Name(input);
    const std::string before = FileBytes();
    // What every key of the file reads now.
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> keys;
    for (auto& names : Document(before).Names()) {
      if ((names.first + names.second).find('\0') != std::string::npos) continue;  // not a C string's name
      keys.push_back({names, Read(names.first, names.second)});
    }

    const char* keyArg = action == 3 ? nullptr : key.c_str();
    const char* valueArg = action == 1 ? value.c_str() : nullptr;
    if (action == 0) {
      GetPrivateProfileInt(section.c_str(), key.c_str(), 5, "control.ini");
      Read(section, key);
      continue;
    }
    if (WritePrivateProfileString(section.c_str(), keyArg, valueArg, "control.ini") != TRUE) {
      Check(FileBytes() == before);
      continue;
    }
    if (action == 1) {
      // Line breaks as blanks, a stray byte as its Windows-1252 character,
      // cut between two characters to the buffer.
      const std::string stored = platform::Utf8FromText(platform::profile::OneLineValue(value));
      Check(Read(section, key) == platform::FitCharacters(stored, 255));
    } else {
      Check(Read(section, key) == "\n");
    }
    const std::string_view s = TrimName(section);
    const std::string_view k = TrimName(key);
    for (const auto& [names, was] : keys) {
      const bool touched = SameName(names.first, s) && (action == 3 || SameName(names.second, k));
      if (!touched) Check(Read(names.first, names.second) == was);
    }
  }
  return 0;
}
