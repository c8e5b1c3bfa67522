// The "EDIT" class, single line: caret and selection by mouse and keys,
// typed characters, password masking, the text limit, horizontal
// scrolling with ES_AUTOHSCROLL, and the EN_* notifications to the parent.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
