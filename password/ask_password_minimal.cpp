// TEMPORARY STAND-IN until the unlock prompt lands (it replaces this file):
// the saver may always end.
#include "shell/saver_window.h"

BOOL AskPassword(HWND) { return TRUE; }
