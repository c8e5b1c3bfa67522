// The "STATIC" class: text (SS_LEFT, SS_CENTER, SS_RIGHT, word-wrapped,
// '&' prefixes unless SS_NOPREFIX) and icons (SS_ICON, STM_SETICON and
// STM_GETICON; an icon control is as large as its icon).
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
