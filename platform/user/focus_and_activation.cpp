// Which window is active, which has the focus and which has captured the
// mouse, and how they move when windows come and go.
#include "platform/user/dialog_internal.h"
#include "platform/user/state.h"

using namespace platform::user;

namespace {

void SendToTopLevels(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers may create or destroy windows, which would upset a walk over the live list, so the
  // handles are collected first and each is looked up again when its turn comes.
  std::vector<HWND> tops;
  for (auto& t : S().topLevels) tops.push_back(t->hwnd);
  for (HWND h : tops) Call(Find(h), message, wParam, lParam);
}

}  // namespace

namespace platform::user {

void DeactivateApp() {
  State& s = S();
  if (!s.appActive) return;
  // Cleared before the messages go out, so that a handler that leads back here returns at once.
  s.appActive = false;
  SendToTopLevels(WM_ACTIVATEAPP, FALSE, 0);
  Window* old = Find(s.active);
  if (old == nullptr) return;
  // A window that refuses to be deactivated keeps its activation.
  if (Call(old, WM_NCACTIVATE, FALSE, 0) == 0) return;
  // A handler may have destroyed the window or activated another, so the pointer is fetched afresh
  // after the call.
  if ((old = Find(s.active)) == nullptr) return;
  Call(old, WM_ACTIVATE, WA_INACTIVE, 0);
  s.active = 0;
  if (s.focus != 0) SetFocus(0);
}

// Works on the top-level window that holds hwnd and does nothing if that is hidden or disabled.
// The old window is asked first and may refuse, which leaves the activation as it was. As each
// message can destroy windows, pointers are looked up again between the steps.
void ActivateWindow(HWND hwnd, bool byMouse) {
  State& s = S();
  Window* w = TopLevelOf(Find(hwnd));
  if (w == nullptr || (w->style & WS_VISIBLE) == 0 || (w->style & WS_DISABLED) != 0) return;
  hwnd = w->hwnd;
  HWND old = s.active;
  // The same window goes on if the application was inactive: it then gets its activation messages
  // again, with 0 as the window losing activation.
  if (old == hwnd && s.appActive) return;
  if (old != hwnd) {
    if (Window* o = Find(old)) {
      if (Call(o, WM_NCACTIVATE, FALSE, 0) == 0) return;  // refused
      if ((o = Find(old)) != nullptr) Call(o, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, 0));
      // Focus is dropped only if it lies inside the window being left; a handler may already have
      // moved it elsewhere.
      if (Window* f = Find(s.focus); f != nullptr && TopLevelOf(f)->hwnd == old) SetFocus(0);
    }
  }
  if ((w = Find(hwnd)) == nullptr) return;
  bool appWasActive = s.appActive;
  s.appActive = true;
  s.active = hwnd;
  PutOnTop(w);
  if (!appWasActive) SendToTopLevels(WM_ACTIVATEAPP, TRUE, 0);
  if ((w = Find(hwnd)) == nullptr) return;
  Call(w, WM_NCACTIVATE, TRUE, 0);
  if ((w = Find(hwnd)) == nullptr) return;
  Call(w, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE, MAKELPARAM(old == hwnd ? 0 : old, 0));
}

void ForgetWindow(HWND hwnd) {
  State& s = S();
  if (s.capture == hwnd) s.capture = 0;
  if (s.focus == hwnd) {
    // Cleared before the message, so that GetFocus already answers 0 while the window handles
    // WM_KILLFOCUS.
    s.focus = 0;
    Call(Find(hwnd), WM_KILLFOCUS, 0, 0);
  }
  if (s.active == hwnd) {
    // With no active window left, ActivateWindow below sends no deactivation to the dying window,
    // which could otherwise refuse it.
    s.active = 0;
    // The owner takes over, or else the top window that can.
    Window* dying = Find(hwnd);
    Window* next = dying != nullptr ? Find(dying->owner) : nullptr;
    if (next != nullptr && ((next->style & WS_VISIBLE) == 0 || (next->style & WS_DISABLED) != 0)) next = nullptr;
    if (next == nullptr) {
      // The list runs from bottom to top, so the search starts at its end.
      for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        Window* c = it->get();
        if (c->hwnd != hwnd && !c->destroyed && (c->style & WS_VISIBLE) != 0 && (c->style & WS_DISABLED) == 0) {
          next = c;
          break;
        }
      }
    }
    if (next != nullptr) ActivateWindow(next->hwnd, false);
  }
}

}  // namespace platform::user

HWND SetActiveWindow(HWND hwnd) {
  HWND old = S().active;
  ActivateWindow(hwnd, false);
  return old;
}

HWND GetActiveWindow() { return S().active; }

// Returns the window that had the focus, but also 0 when hwnd is unknown or activation fails, so 0
// alone does not tell failure from no earlier focus.
HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (hwnd == 0) {
    if (old != 0) {
      s.focus = 0;
      Call(Find(old), WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (old == hwnd) return old;
  Window* top = TopLevelOf(w);
  if ((top->style & WS_VISIBLE) == 0 && top != w) {
    // A dialog procedure placing the focus before its dialog shows: the
    // control gets it when the dialog is shown and activated.
    if (DialogData* d = DialogDataOf(top->hwnd)) {
      d->focusSave = hwnd;
      return old;
    }
  }
  if (top->hwnd != s.active) {
    ActivateWindow(top->hwnd, false);
    if (s.active != top->hwnd) return 0;  // the active window would not let go
    // The window's own WM_ACTIVATE handler may already have set the focus here; going on would
    // send the messages twice.
    if (s.focus == hwnd) return old;
    if (Find(hwnd) == nullptr) return 0;
  }
  // Read again, because activating another top-level window may have cleared the focus and sent
  // WM_KILLFOCUS already.
  HWND previous = s.focus;
  s.focus = hwnd;
  if (previous != 0) Call(Find(previous), WM_KILLFOCUS, hwnd, 0);
  // If the loser's WM_KILLFOCUS handler moved the focus elsewhere, this window no longer has it
  // and must not be told that it does.
  if (s.focus == hwnd) Call(Find(hwnd), WM_SETFOCUS, previous, 0);
  return previous;
}

HWND GetFocus() { return S().focus; }

HWND SetCapture(HWND hwnd) {
  HWND old = S().capture;
  // An unknown handle releases the capture instead of leaving it with the former holder.
  S().capture = Find(hwnd) != nullptr ? hwnd : 0;
  return old;
}

void ReleaseCapture() { S().capture = 0; }
HWND GetCapture() { return S().capture; }
