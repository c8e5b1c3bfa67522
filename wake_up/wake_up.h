// The saver window's default processing and the decision that the user is
// back. It stands below the window's own procedure (display), which hands it
// every message it leaves.
#pragma once

#include "platform/base/types.h"

// What the saver window does with every message its own procedure leaves:
// hides the cursor, refuses deactivation, ignores the screen-saver and close
// commands, and wakes up on keys, buttons and movements of more than 3 pixels.
LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
