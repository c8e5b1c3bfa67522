// Placeholder until the dialog manager lands (it replaces this file): no
// dialog can be created yet, which DialogBox reports as the platform does.
#include "platform/user.h"

int DialogBox(HINSTANCE, LPCSTR, HWND, DLGPROC) { return -1; }
