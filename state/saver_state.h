// The process-wide state of the saver shell, zero at start.
#pragma once

#include "platform/base/types.h"

struct SaverState {
  HINSTANCE instanceHandle;  // the program's instance, for its resources
  char sectionName[40];      // the saver's own control.ini section (string 1007)
  UINT helpMessageId;        // HelpMessage, 0 when its registration failed
  FARPROC hookThunk;         // the callable instance of the F1 hook
  HOOKPROC nextHook;         // what installing the hook returned
  HWND saverWindow;          // 0 in set-up mode
  BOOL cursorRecorded;       // wake-up: a reference position is known
  POINT recordedCursor;      // wake-up: that position
  BOOL wakeInProgress;       // wake-up: further input is swallowed
};

extern SaverState g_SaverState;
