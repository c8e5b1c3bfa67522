// One wait for a real host: over the display's descriptors, the quit
// signals and the next timer, so that a process with nothing to do sleeps
// in one poll and wakes once when any of them is due.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace platform::hosts {

// The quit signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT) as something a wait can
// watch: they arrive on a pipe that is polled beside the display's
// connection and become the layer's Quit. The first that arrives is noted,
// so that the program can end by it once it has put everything away.
class QuitSignals {
 public:
  QuitSignals() = default;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals() { Release(); }

  // Catches the signals; false when the pipe cannot be made.
  bool Catch();
  // Gives the signals back to their default (before a library that installs
  // its own for SIGTERM and SIGINT, SDL, starts; ChainQuitSignals after it).
  void Release();
  // The end of the pipe to poll, -1 when not catching.
  int fd() const { return read_; }
  // Whether a signal arrived since the last call.
  bool Take();

 private:
  int read_ = -1;
  int write_ = -1;
};

// Once a library that catches SIGTERM and SIGINT itself (SDL, which turns
// them into its quit event) has started: all four quit signals are caught
// again, each noted and then handed to the library's SIGTERM handler, so
// that SIGHUP and SIGQUIT end the program as SIGTERM does. Nothing changes
// where the library caught nothing.
void ChainQuitSignals();

// The first quit signal that arrived while caught, 0 while none has.
int QuitSignalReceived();

// Milliseconds from `now` until `deadline` on the hosts' 32-bit millisecond
// clock, which wraps: 0 once it has passed, -1 (no limit) without one.
int TimeoutUntil(std::optional<std::uint32_t> deadline, std::uint32_t now);
// The sooner of two timeouts, where -1 is none.
int Sooner(int timeout, int other);

struct Woken {
  std::uint32_t readable = 0;  // bit i: descriptor i of the wait has something to read (or hung up)
  bool signalled = false;      // a quit signal arrived (taken by QuitSignals::Take)
  bool timedOut = false;       // nothing happened within the timeout
};

// Waits until one of `fds` (at most 8; a negative one is left out) can be
// read, a quit signal arrives on `signals` (when catching) or `timeoutMs`
// passes (-1: no limit, 0: only looks). An interrupted wait returns as if
// nothing happened yet, without timing out.
Woken WaitForInput(std::initializer_list<int> fds, const QuitSignals& signals, int timeoutMs);

}  // namespace platform::hosts
