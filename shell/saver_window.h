// The full-screen saver window and the decision that the user is back.
#pragma once

#include "platform/types.h"

// Registers "WindowsScreenSaverClass" and creates the black, top-most
// window over the whole screen; refuses when another instance runs.
// 1 when the window exists (it is then in g_SaverState.saverWindow).
UINT CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);

// What the saver window does with every message its own procedure leaves:
// hides the cursor, refuses deactivation, ignores the screen-saver and close
// commands, and wakes up on keys, buttons and movements of more than 3 pixels.
LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The saver window's procedure (display).
LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the saver may end: at once without a password, otherwise when the
// user types the right one into the prompt owned by `owner` (password).
BOOL AskPassword(HWND owner);

// The prompt SaverDefaultProc asks; AskPassword unless a test puts its own.
using AskPasswordProc = BOOL (*)(HWND owner);
extern AskPasswordProc g_AskPassword;
