// WinHelp can be handed a stand-in that takes its calls in its place (a test
// records the help its dialogs ask for); without one, WinHelp shows the help
// itself. The shipped program hands none.
#pragma once

#include "platform/base/types.h"

namespace platform::internal {

// True when the stand-in took the call, with WinHelp's answer in `answer`;
// false to let WinHelp go on as without it.
using WinHelpStandIn = bool (*)(HWND owner, LPCSTR file, UINT command, DWORD data, BOOL& answer);
void SetWinHelpStandIn(WinHelpStandIn standIn);

}  // namespace platform::internal
