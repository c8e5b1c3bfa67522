// The saver window's default processing: the cursor hidden, deactivation
// refused, and the decision that the user is back.
#include "wake_up/wake_up.h"

#include "password/unlock_dialogs.h"
#include "platform/user/user.h"
#include "state/saver_state.h"

namespace {

constexpr std::int16_t kWakeDistance = 3;

LRESULT Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT WakeUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SaverState& s = g_Saver.state;
  if (s.wakeInProgress != 0) return 0;
  s.wakeInProgress = 1;
  const auto ask = g_Saver.askPassword != nullptr ? g_Saver.askPassword : AskPassword;
  if (ask(s.saverWindow) != 0) {
    // Stays set: whatever comes until the window is gone is swallowed.
    PostMessage(hwnd, WM_CLOSE, 0, 0);
  } else {
    s.wakeInProgress = 0;
    SetFocus(hwnd);
    if (message == WM_MOUSEMOVE) s.cursorRecorded = 0;
  }
  return Default(hwnd, message, wParam, lParam);
}

std::int16_t Distance(std::int16_t a, std::int16_t b) {
  auto d = static_cast<std::int16_t>(a - b);
  return d < 0 ? static_cast<std::int16_t>(-d) : d;
}

// Every movement is measured from the same recorded point, so creeping
// moves add up.
LRESULT MovementTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SaverState& s = g_Saver.state;
  if (s.cursorRecorded == 0) {
    GetCursorPos(&s.recordedCursor);
    s.cursorRecorded = 1;
    return Default(hwnd, message, wParam, lParam);
  }
  POINT now;
  GetCursorPos(&now);
  auto moved = static_cast<std::int16_t>(Distance(now.x, s.recordedCursor.x) + Distance(now.y, s.recordedCursor.y));
  if (moved > kWakeDistance) return WakeUp(hwnd, message, wParam, lParam);
  return Default(hwnd, message, wParam, lParam);
}

// One pixel up and to the right of the press; to the left where the cursor
// cannot go right or down (the bottom-right corner).
void NudgeCursor() {
  POINT p;
  GetCursorPos(&p);
  SetCursorPos(p.x + 1, p.y + 1);
  POINT q;
  GetCursorPos(&q);
  int x = (q.x != p.x + 1 && q.y != p.y + 1) ? p.x - 1 : p.x + 1;
  SetCursorPos(x, p.y - 1);
}

}  // namespace

LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: PostQuitMessage(0); break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (wParam == 0) return MovementTest(hwnd, message, wParam, lParam);
      break;
    case WM_SETCURSOR: SetCursor(0); break;
    case WM_NCACTIVATE:
      if (wParam == 0 && g_Saver.state.wakeInProgress == 0) return 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return WakeUp(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
      break;
    case WM_MOUSEMOVE: return MovementTest(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: NudgeCursor(); return WakeUp(hwnd, message, wParam, lParam);
    default: break;
  }
  return Default(hwnd, message, wParam, lParam);
}
