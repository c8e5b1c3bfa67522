// Showing, hiding, enabling and disabling windows.
#include "platform/user/state.h"

namespace platform::user {

// Answers whether a window is shown or enabled, and changes both through its style bits. A window
// counts as shown when it and each of its ancestors have WS_VISIBLE, while ShowWindow and
// EnableWindow return the window's own bit as it was before the call. Both run the window's
// procedure through Call, so they look the handle up again before they go on.
bool IsShown(const Window& w) {
  for (const Window* p = &w; p != nullptr; p = p->parent)
    if ((p->style & WS_VISIBLE) == 0) return false;
  return true;
}

}  // namespace platform::user

using namespace platform::user;

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && IsShown(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  if ((enable != 0) == (wasDisabled == 0)) return wasDisabled;
  if (enable != 0) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window gives up the focus, also when one of its children holds it, and the
    // capture.
    if (S().focus == hwnd || IsChild(hwnd, S().focus)) SetFocus(0);
    if (S().capture == hwnd) ReleaseCapture();
  }
  Call(w, WM_ENABLE, enable != 0 ? 1 : 0, 0);
  if (Find(hwnd) != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  bool show = command != SW_HIDE;
  if (show && wasVisible == 0) {
    Call(w, WM_SHOWWINDOW, 1, 0);
    // The handler may have destroyed the window, so w is not touched until the handle is found
    // again.
    if (Find(hwnd) == nullptr) return wasVisible;
    w->style |= WS_VISIBLE;
    InvalidateWholeWindow(*w, true);
    if (w->parent == nullptr && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE) {
      PutOnTop(w);
      ActivateWindow(hwnd, false);
    }
  } else if (!show && wasVisible != 0) {
    Call(w, WM_SHOWWINDOW, 0, 0);
    if (Find(hwnd) == nullptr) return wasVisible;
    w->style &= ~WS_VISIBLE;
    if (w->parent != nullptr) InvalidateWholeWindow(*w->parent, true);
    // Descendants go out of sight too and are forgotten with it, but keep their own WS_VISIBLE and
    // so reappear with this window.
    std::vector<Window*> subtree;
    CollectSubtree(w, subtree);
    for (Window* d : subtree) ForgetWindow(d->hwnd);
  } else if (show && w->parent == nullptr && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) {
    ActivateWindow(hwnd, false);
  }
  return wasVisible;
}
