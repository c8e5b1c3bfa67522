// The help system, until its window is built: it takes every command and
// shows nothing.
#include "platform/help.h"

BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) { return TRUE; }
