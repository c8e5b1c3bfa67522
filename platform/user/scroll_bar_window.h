// The "SCROLLBAR" class (SBS_HORZ, SBS_VERT). The bar reports what the
// user does by WM_HSCROLL / WM_VSCROLL to its parent and leaves its
// position alone: the parent moves it with SetScrollPos. SetScrollRange,
// SetScrollPos, GetScrollPos and GetScrollRange (platform/user/user.h) are
// defined here.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
