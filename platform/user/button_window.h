// The "BUTTON" class: push buttons (the default one with its thick frame),
// check boxes of two and three states, radio buttons and group boxes.
// A click, by the mouse or by Space, tells the parent BN_CLICKED.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
