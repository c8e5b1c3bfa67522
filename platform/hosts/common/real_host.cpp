/*
 * Hands out waiting events from the front of the queue; a quit joins the back, behind those
 * already waiting.
 */
#include "platform/hosts/common/real_host.h"

namespace platform::hosts {

bool RealHost::TakePending(InputEvent& event) {
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void RealHost::QueueQuit(int exitCode) {
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  quit.exitCode = exitCode;
  pending_.push_back(quit);
}

}  // namespace platform::hosts
