// Start-up: picks the host, works out the previous-instance handle and the
// command line as the platform passes them, and runs the program's WinMain.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/hosts/hosts.h"
#include "platform/kernel/kernel.h"
#include "platform/start/start_layer.h"
#include "platform/startup/instance_lock.h"
#include "platform/user/user.h"

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<platform::Host> host = platform::CreateHostFromEnvironment(error);
  if (!host) {
    std::fprintf(stderr, "strolla2: %s\n", error.c_str());
    return 1;
  }
  platform::InstanceLock lock(platform::DisplayKey(host->Name()));
  platform::SetHost(std::move(host));
  platform::StartLayer();

  // What follows the program's name, joined with single blanks.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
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
    std::raise(signal);
  }
  return status;
}
