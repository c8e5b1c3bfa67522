// Placeholder until the window manager lands; the window manager removes this file.
#include "platform/internal/draw_target.h"
#include "platform/internal/reset.h"

namespace platform::internal {
void ResetUser() {}
bool ResolveDrawTarget(HWND, bool, DrawTarget&) { return false; }
}  // namespace platform::internal
