// TEMPORARY STAND-IN until the animation lands (display/saver_proc.cpp
// replaces this file): the saver window does nothing of its own yet.
#include "shell/saver_window.h"

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}
