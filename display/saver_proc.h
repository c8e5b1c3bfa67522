// The window procedure of the full-screen saver window.
#pragma once

#include "platform/base/types.h"

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The animation timer: its id, and what SetTimer gave (0 when none runs).
inline constexpr UINT kAnimationTimerId = 200;
extern UINT timerStarted;

// The ticks in DispDur x 5 seconds at the current speed.
std::uint32_t DisplayTickLimit();
// Back to the state at program start (tests).
void ResetSaverProc();
