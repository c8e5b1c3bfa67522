// TEMPORARY STAND-IN until the configuration dialog lands (it replaces this
// file): a dialog procedure that handles nothing.
#include "shell/shell.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
