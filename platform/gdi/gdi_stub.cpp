// Placeholder until the drawing layer lands; the drawing layer removes this file.
#include "platform/gdi.h"
#include "platform/internal/reset.h"
#include "platform/testing.h"

namespace platform::internal {
void ResetGdi() {}
}  // namespace platform::internal
namespace platform::testing {
int LiveGdiObjects() { return 0; }
int LiveDeviceContexts() { return 0; }
int BeepCount() { return 0; }
}  // namespace platform::testing

HDC GetDC(HWND) { return 0; }
HDC GetWindowDC(HWND) { return 0; }
int ReleaseDC(HWND, HDC) { return 0; }
HGDIOBJ GetStockObject(int) { return 0; }
int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
BOOL MessageBeep(UINT) { return TRUE; }
