#include "platform/hosts/common/host_clock.h"

#include <unistd.h>

#include <ctime>

namespace platform::hosts {

std::uint32_t HostClock::TickCount() const {
  const auto since = std::chrono::steady_clock::now() - started_;
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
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
