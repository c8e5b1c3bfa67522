// The configuration dialog of set-up mode (template 2003) and the
// timed-text dialog it opens (template "TimedText"). What they keep while
// open is g_Saver.configDialog and g_Saver.timedText.
#pragma once

#include "platform/base/types.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TIMEDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
