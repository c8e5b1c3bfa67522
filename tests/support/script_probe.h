// "probe NAME" in a headless script runs the test's check NAME at that
// moment: the program is then waiting for input inside whatever (modal)
// loop is running, so the check sees the dialogs as the user would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/hosts/headless/headless_host.h"

namespace strolla2_test {

inline std::map<std::string, std::function<void()>>& Probes() {
  static std::map<std::string, std::function<void()>> probes;
  return probes;
}

// Call once before the script runs (any number of times is fine).
inline void AddProbeCommand() {
  static bool added = false;
  if (added) return;
  added = true;
  platform::HeadlessHost::AddCommand("probe", [](platform::HeadlessHost&, std::string_view args, std::string&) {
    auto it = Probes().find(std::string(args));
    if (it != Probes().end()) it->second();
    return true;
  });
}

}  // namespace strolla2_test
