// TEMPORARY STAND-IN until the configuration dialog lands (it replaces this
// file): the dialog shows and ends on OK or Cancel, and handles nothing else.
#include "platform/controls.h"
#include "platform/user.h"
#include "shell/shell.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, wParam);
    return TRUE;
  }
  return FALSE;
}
