// The help system: topics of a help file in a help window of its own.
#pragma once

#include "platform/types.h"

// WinHelp commands
inline constexpr UINT HELP_CONTEXT = 0x0001;  // show the topic of context number `data`
inline constexpr UINT HELP_QUIT = 0x0002;     // close the help window

// Non-zero when the help system took the command, 0 when it could not start.
BOOL WinHelp(HWND owner, LPCSTR file, UINT command, DWORD data);
