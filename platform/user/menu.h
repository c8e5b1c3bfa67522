// The system menu inside the window manager: whether a system command is
// offered, the drop-down under the system-menu box, and forgetting a dying
// window's menu.
#pragma once

#include "platform/base/types.h"

namespace platform::user {

// False when the window's system menu has the command greyed or disabled.
bool SystemCommandEnabled(HWND hwnd, UINT command);
// Shows the window's system menu below `anchor` (screen coordinates of the
// box's bottom left) until an item is chosen or the menu is dismissed; a
// chosen, enabled item is posted to the window as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, POINT anchor);
// The same below the window's own system-menu box; nothing without one.
void OpenSystemMenu(HWND hwnd);
void ForgetSystemMenu(HWND hwnd);

}  // namespace platform::user
