// The help system as the set-up dialogs (configuration, timed text, change
// password) call it: WinHelp, unless a test puts its own.
#pragma once

#include "platform/base/types.h"

using WinHelpProc = BOOL (*)(HWND owner, LPCSTR file, UINT command, DWORD data);
extern WinHelpProc g_WinHelp;
