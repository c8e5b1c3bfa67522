// Start-up: picks the host, works out the previous-instance handle and the
// command line as the platform passes them, and runs the program's WinMain.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/common/heap_pages.h"
#include "platform/hosts/hosts.h"
#include "platform/kernel/kernel.h"
#include "platform/start/start_layer.h"
#include "platform/text/font_engine.h"
#include "platform/user/user.h"
#include "program/instance_lock.h"
#include "shell/shell.h"

// Present in a build instrumented to count what it runs (cmake/tick_profile.cmake),
// which writes what it has counted; null in every other build. The code is the same
// in both, so that the counts match the code they are used for.
extern "C" void __gcov_dump() __attribute__((weak));

namespace {

// What follows the program's name, joined with single blanks.
std::string Joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv + 1, argv + argc);
  const bool saver = !words.empty() && ModeFromCommandLine(std::string(words[0]).c_str()) == SaverMode::Saver;
  // Before the rest is allocated: the data of the saver's ticks on one large page.
  if (saver) platform::hosts::HeapOnLargePages();
  // Fonts load while the display is opened and the settings are read.
  platform::text::PreloadFontConfiguration();
  std::string commandLine = Joined(words);
  // A screen-saver daemon puts arguments of its own after the saver's switch
  // (xscreensaver's preview: "/s --window-id 0x400F26"): they say where to
  // draw, and the program sees the switch alone. Any other word after it
  // leaves the whole text to the program, as the platform passes it.
  platform::hosts::DaemonArguments daemon;
  std::string error;
  if (words.size() > 1 && saver) {
    switch (platform::hosts::ParseDaemonArguments(std::span(words).subspan(1), daemon, error)) {
      case platform::hosts::DaemonArgumentsResult::Daemons: commandLine = std::string(words[0]); break;
      case platform::hosts::DaemonArgumentsResult::NotDaemons: break;
      case platform::hosts::DaemonArgumentsResult::Bad: std::fprintf(stderr, "strolla2: %s\n", error.c_str()); return 1;
    }
  }
  if (!daemon.display.empty()) setenv("DISPLAY", daemon.display.c_str(), 1);

  std::unique_ptr<platform::Host> host = platform::CreateHostFromEnvironment(daemon, error);
  if (!host) {
    std::fprintf(stderr, "strolla2: %s\n", error.c_str());
    return 1;
  }
  platform::InstanceLock lock(platform::DisplayKey(host->Name()));
  platform::SetHost(std::move(host));
  platform::StartLayer();

  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');

  HINSTANCE previous = lock.AnotherInstanceRuns() ? 1 : 0;
  int status = WinMain(platform::kModuleInstance, previous, buffer.data(), SW_SHOWNORMAL);
  int terminated = 0;
  if (platform::TerminationRequested(terminated)) status = terminated;
  if (const int signal = platform::QuitSignalReceived(); signal != 0) {
    // Ended by a quit signal: with everything put away (the host's windows
    // and its connection first), the process ends by that signal, so that
    // whoever sent it sees the end it asked for.
    platform::SetHost(nullptr);
    std::signal(signal, SIG_DFL);
    if (__gcov_dump != nullptr) __gcov_dump();  // which an end by a signal would not
    std::raise(signal);
  }
  return status;
}
