// The full-screen saver window: its class and its creation.
#include "shell/saver_window.h"

#include "display/saver_proc.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "state/saver_state.h"

namespace {

constexpr char kSaverClassName[] = "WindowsScreenSaverClass";

}  // namespace

UINT CreateSaverWindow(HINSTANCE instance, HINSTANCE previous) {
  // A non-zero previous instance means the saver already runs, so nothing is registered or created
  // and the caller gets 0.
  if (previous != 0) return 0;
  WNDCLASS wc;
  // WNDCLASS has no initialiser here, so each of its fields needs the assignment below, the zero
  // ones too.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = SCREENSAVERPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kProgramIconId));
  wc.hCursor = 0;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kSaverClassName;
  if (RegisterClass(&wc) == 0) return 0;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kSaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, nullptr);
  // Recorded only after CreateWindowEx returns: messages handled during creation do not yet find
  // the handle here. A failed creation stores 0.
  g_Saver.state.saverWindow = hwnd;
  return hwnd != 0 ? 1 : 0;
}
