/*
 * Turns signals into something poll can watch. The handler notes the first signal and writes a
 * byte to a pipe, whose read end WaitForInput polls after the display's descriptors; Take then
 * empties it. The handler can reach only globals, so Catch and Release keep the global write end
 * in step with the object's own.
 */
#include "platform/hosts/common/event_wait.h"

#include "platform/hosts/common/heap_pages.h"
#include "platform/hosts/common/tick_code.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace platform::hosts {

namespace {

int g_writeEnd = -1;
volatile std::sig_atomic_t g_quitSignal = 0;
// The library's own SIGTERM handler, which the quit signals are handed to.
void (*volatile g_libraryHandler)(int) = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr std::size_t kMaxFds = 8;

void OnQuitSignal(int signal) {
  if (g_quitSignal == 0) g_quitSignal = signal;
  if (g_writeEnd >= 0) {
    char byte = 1;
    [[maybe_unused]] auto written = write(g_writeEnd, &byte, 1);
  }
  // SDL's handler puts its own back for SIGTERM; the signal is noted by then.
  if (auto library = g_libraryHandler; library != nullptr) library(SIGTERM);
}

void CatchAll() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // While one quit signal is handled the other three are held back, so the handler does not
  // interrupt itself between its test and its store.
  for (int s : kSignals) sigaddset(&action.sa_mask, s);  // one at a time
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

}  // namespace

bool QuitSignals::Catch() {
  if (read_ >= 0) return true;
  int ends[2];
  // Without O_NONBLOCK a full pipe would block the handler, and Take would hang once it had read
  // the last byte.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  read_ = ends[0];
  write_ = ends[1];
  g_writeEnd = write_;
  CatchAll();
  return true;
}

void QuitSignals::Release() {
  if (read_ < 0) return;
  // The defaults come back before the pipe is closed, so that no later signal runs the handler on
  // a closed descriptor.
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

void ChainQuitSignals() {
  struct sigaction current {};
  if (sigaction(SIGTERM, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0) return;
  // Our own handler must not be stored as the library's, or it would call itself without end.
  if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN || current.sa_handler == OnQuitSignal) return;
  g_libraryHandler = current.sa_handler;
  CatchAll();
}

int QuitSignalReceived() { return g_quitSignal; }

int TimeoutUntil(std::optional<std::uint32_t> deadline, std::uint32_t now) {
  if (!deadline) return -1;
  // The signed difference survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, while a deadline 5
  // ms past gives -5 and so 0.
  return std::max(static_cast<std::int32_t>(*deadline - now), 0);
}

int Sooner(int timeout, int other) {
  if (timeout < 0) return other;
  if (other < 0) return timeout;
  return std::min(timeout, other);
}

Woken WaitForInput(std::initializer_list<int> fds, const QuitSignals& signals, int timeoutMs) {
  pollfd polled[kMaxFds + 1];
  std::uint32_t which[kMaxFds];
  nfds_t count = 0;
  std::uint32_t index = 0;
  for (int fd : fds) {
    if (fd >= 0 && count < kMaxFds) {
      polled[count] = {fd, POLLIN, 0};
      // Remembers the caller's position, as left-out descriptors shift the polled ones: with {-1,
      // 5}, descriptor 5 is polled first but reported as bit 1.
      which[count++] = index;
    }
    ++index;
  }
  const nfds_t displays = count;
  if (signals.fd() >= 0) polled[count++] = {signals.fd(), POLLIN, 0};
  Woken woken;
  const int ready = poll(polled, count, timeoutMs);
  if (ready == 0) {
    // Nothing came before the timeout: most often a tick is due next.
    HeapToLargePage();
    WarmTickCode();
    woken.timedOut = true;
  }
  // A failed poll, such as one a signal interrupted, leaves no results to read.
  if (ready <= 0) return woken;
  for (nfds_t i = 0; i < displays; ++i) {
    if (polled[i].revents != 0) woken.readable |= 1u << which[i];
  }
  woken.signalled = displays < count && (polled[displays].revents & POLLIN) != 0;
  return woken;
}

}  // namespace platform::hosts
