#include "platform/hosts/common/host_clock.h"

#include <unistd.h>

#include <ctime>

namespace platform::hosts {

namespace {

// The steady clock in nanoseconds, read from the C library straight (a few
// times a tick).
std::int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

HostClock::HostClock() : startedNs_(MonotonicNs()) {}

std::uint32_t HostClock::TickCount() const {
  return static_cast<std::uint32_t>((MonotonicNs() - startedNs_) / 1000000);
}

TimeOfDay LocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min};
}

void BeepOnTerminal() {
  if (isatty(STDERR_FILENO) != 0) {
    [[maybe_unused]] auto written = write(STDERR_FILENO, "\a", 1);
  }
}

}  // namespace platform::hosts
