/*
 * Spaces the tries by the failures counted since the last Reset.
 */
#include "platform/hosts/common/grab_schedule.h"

#include "platform/hosts/common/event_wait.h"

namespace platform::hosts {

bool GrabSchedule::Due(std::uint32_t now) const { return TimeoutUntilDue(now) == 0; }

void GrabSchedule::Failed(std::uint32_t now) {
  ++attempts_;
  // The failure just counted is included, so the 40th in a row already waits 250 ms.
  next_ = now + (attempts_ < kQuickAttempts ? kQuickRetryMs : kPatientRetryMs);
}

int GrabSchedule::TimeoutUntilDue(std::uint32_t now) const { return attempts_ == 0 ? 0 : TimeoutUntil(next_, now); }

}  // namespace platform::hosts
