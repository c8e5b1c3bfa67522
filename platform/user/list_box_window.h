// The "LISTBOX" class, single selection: items added sorted or in place,
// the current selection by mouse and keys, the vertical scroll bar inside
// the list, and LBN_* notifications to the parent.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
