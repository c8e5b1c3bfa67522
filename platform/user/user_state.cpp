// The window manager's records, and putting them back to their start state.
#include "platform/base/reset.h"
#include "platform/user/probes.h"
#include "platform/user/remote_windows.h"
#include "platform/user/state.h"
#include "platform/user/window_tables.h"

namespace platform::user {

State& S() {
  static State state;
  return state;
}

}  // namespace platform::user

namespace platform::internal {

void ResetUser() {
  platform::user::S() = platform::user::State{};
  ClearWindowTables();
  ResetRemoteWindows();
  platform::user::DetachHostView();
  // A fresh start shows the pointer again.
  CurrentHost().SetCursorVisible(true);
}

}  // namespace platform::internal

namespace platform::internal {
int LiveWindows() { return static_cast<int>(platform::user::S().handles.size()); }
}  // namespace platform::internal
