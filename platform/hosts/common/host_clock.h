// Time for a real host: milliseconds since the host started, from the
// system's steady clock (whatever library draws the windows), and the local
// time of day.
#pragma once

#include <cstdint>

#include "platform/base/host.h"

namespace platform::hosts {

class HostClock {
 public:
  HostClock();
  std::uint32_t TickCount() const;

 private:
  std::int64_t startedNs_;
};

TimeOfDay LocalTimeOfDay();

// A real display has no beep of its own; a terminal does (on stderr, when it is one).
void BeepOnTerminal();

}  // namespace platform::hosts
