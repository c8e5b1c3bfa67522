// The window procedure of the full-screen saver window.
#pragma once

#include "platform/base/types.h"

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The animation timer's id; what SetTimer gave is g_Saver.timerStarted.
inline constexpr UINT kAnimationTimerId = 200;

// The ticks in DispDur x 5 seconds at the current speed.
std::uint32_t DisplayTickLimit();
