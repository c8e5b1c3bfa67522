// A stand-in for the companion program: publishes a top-level window of
// class and title "Dablowen" and records every message the saver sends it,
// one line each: "message=273 wParam=1000 lParam=0".
//
//   strolla2-companion [--log FILE]
//
// Prints "ready" on standard output once it can be found, and runs until
// SIGTERM or SIGINT.
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/user/remote_windows.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  const char* logPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      logPath = argv[++i];
    } else {
      std::fprintf(stderr, "usage: strolla2-companion [--log FILE]\n");
      return 2;
    }
  }
  std::FILE* log = stdout;
  if (logPath != nullptr) {
    log = std::fopen(logPath, "a");
    if (log == nullptr) {
      std::fprintf(stderr, "strolla2-companion: cannot open %s: %s\n", logPath, std::strerror(errno));
      return 1;
    }
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);

  std::string error;
  auto listener = platform::internal::RemoteWindowListener::Listen("Dablowen", "Dablowen", error);
  if (!listener) {
    std::fprintf(stderr, "strolla2-companion: %s\n", error.c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  auto record = [log](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    std::fprintf(log, "message=%u wParam=%u lParam=%ld\n", static_cast<unsigned>(message),
                 static_cast<unsigned>(wParam), static_cast<long>(lParam));
    std::fflush(log);
    return 0;
  };
  while (g_stop == 0) {
    pollfd p{listener->fd(), POLLIN, 0};
    if (poll(&p, 1, 200) > 0 && (p.revents & POLLIN) != 0) listener->ServeConnection(record);
  }
  if (log != stdout) std::fclose(log);
  return 0;
}
