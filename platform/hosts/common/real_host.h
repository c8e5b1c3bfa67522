// What every real host keeps the same way: its clock, the window manager's
// view and the top-levels it last presented, the events waiting to be
// delivered and the pointer as it last reported it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/host_clock.h"
#include "platform/hosts/common/pointer_track.h"

namespace platform::hosts {

class RealHost : public Host {
 public:
  std::uint32_t TickCount() override { return clock_.TickCount(); }
  TimeOfDay LocalTime() override { return LocalTimeOfDay(); }
  void Beep() override { BeepOnTerminal(); }
  void Attach(const WindowSystemView* windows) override { view_ = windows; }

 protected:
  // The first waiting event, taken; false when none waits.
  bool TakePending(InputEvent& event);
  // The host ends the program with `exitCode`.
  void QueueQuit(int exitCode = 0);

  HostClock clock_;
  const WindowSystemView* view_ = nullptr;
  std::vector<TopLevelView> tops_;  // as the last Present found them
  std::deque<InputEvent> pending_;
  PointerTrack pointer_;
};

}  // namespace platform::hosts
