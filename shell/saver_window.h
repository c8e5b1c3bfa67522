// The full-screen saver window.
#pragma once

#include "platform/base/types.h"

// Registers "WindowsScreenSaverClass" with SCREENSAVERPROC and creates the
// black, top-most window over the whole screen; refuses when another
// instance runs. 1 when the window exists (it is then in
// g_Saver.state.saverWindow).
UINT CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
