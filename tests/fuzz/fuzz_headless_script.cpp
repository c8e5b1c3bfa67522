// The headless script reader on any text: every line is a command it runs or
// a line it names as wrong (status 2); the script always comes to an end.
// Shots and dumps go into a private directory and are cleared each run.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/hosts/headless/headless_host.h"
#include "platform/testing/testing.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

// The script without lines that would write outside the private directory.
std::string Confined(std::string_view script) {
  std::string out;
  while (!script.empty()) {
    const std::size_t nl = script.find('\n');
    const std::string_view line = script.substr(0, nl);
    script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string_view word = start == std::string_view::npos ? std::string_view{} : line.substr(start, 4);
    const bool writes = word.size() == 4 && (std::tolower(word[0]) == 's' || std::tolower(word[0]) == 'd');
    if (writes && line.find_first_of("/\\.") != std::string_view::npos) continue;
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (chdir(strolla2_fuzz::PrivateWindir().c_str()) != 0) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The environment's values are read by the same host code.
  const std::string screen = input.ConsumeRandomLengthString(12);
  const std::string time = input.ConsumeRandomLengthString(8);
  platform::HeadlessOptions options;
  options.width = 64;
  options.height = 48;
  std::string error;
  int width = 0, height = 0;
  if (platform::ParseScreenSize(screen, width, height, error)) Check(width >= 1 && height >= 1);
  platform::TimeOfDay start{};
  if (platform::ParseTimeOfDay(time, start, error))
    Check(start.hour >= 0 && start.hour < 24 && start.minute >= 0 && start.minute < 60);

  auto script = std::make_unique<std::istringstream>(Confined(input.ConsumeRemainingBytesAsString()));
  auto owned = std::make_unique<platform::HeadlessHost>(options, std::move(script));
  platform::HeadlessHost& host = *owned;
  platform::SetHost(std::move(owned));
  platform::testing::ResetLayer();
  platform::InputEvent event;
  bool quit = false;
  for (int i = 0; i < 1000000 && !quit; ++i) {
    if (host.NextEvent(event, std::nullopt)) quit = event.kind == platform::InputEvent::Kind::Quit;
  }
  Check(quit);
  int status = 0;
  Check(host.Ended(status) && (status == 2 || status == 3));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(strolla2_fuzz::PrivateWindir(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
  return 0;
}
