/*
 * Turns quit signals into bytes on a pipe: the handler writes one, a poll on the read end wakes,
 * and Take empties the pipe.
 */
#include "platform/hosts/sdl/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace platform::sdl {

namespace {

int g_writeEnd = -1;

void OnQuitSignal(int) {
  if (g_writeEnd >= 0) {
    char byte = 1;
    [[maybe_unused]] auto written = write(g_writeEnd, &byte, 1);
  }
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

}  // namespace

bool QuitSignals::Catch() {
  if (read_ >= 0) return true;
  int ends[2];
  // Non-blocking, so that Take's read loop ends on an empty pipe and the handler cannot hang on a
  // full one.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  read_ = ends[0];
  write_ = ends[1];
  g_writeEnd = write_;
  struct sigaction action{};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
  return true;
}

void QuitSignals::Release() {
  if (read_ < 0) return;
  // The handlers go first, before the descriptor they write to is closed.
  for (int s : kSignals) std::signal(s, SIG_DFL);
  g_writeEnd = -1;
  close(read_);
  close(write_);
  read_ = write_ = -1;
}

bool QuitSignals::Take() {
  if (read_ < 0) return false;
  char bytes[16];
  bool any = false;
  while (read(read_, bytes, sizeof bytes) > 0) any = true;
  return any;
}

}  // namespace platform::sdl
