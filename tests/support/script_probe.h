// "probe NAME" in a headless script runs the test's check NAME at that
// moment: the program is then waiting for input inside whatever (modal)
// loop is running, so the check sees the dialogs as the user would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/script_commands.h"
#include "tests/support/headless_fixture.h"

class ProbeFixture : public HeadlessFixture {
 protected:
  void AddScriptCommands() override {
    platform::AddScriptCommand("probe", [this](platform::ScriptRunner&, std::string_view args, std::string& error) {
      auto it = probes.find(std::string(args));
      if (it == probes.end()) {
        error = "the test has no probe \"" + std::string(args) + "\"";
        return false;
      }
      it->second();
      return true;
    });
  }

  std::map<std::string, std::function<void()>> probes;
};
