// The dialog window's default procedure: the dialog procedure first, then
// what every dialog does (its frame, the focus it keeps across activations,
// Close as Cancel, the default push button, WM_NEXTDLGCTL).
#include "platform/controls/controls.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/menu.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

// The next top-level window that could take the activation, after (or
// before) `hwnd` in the z-order.
void ActivateNextWindow(HWND hwnd, bool previous) {
  std::vector<HWND> candidates;
  for (auto& t : S().topLevels)
    if (!t->destroyed && (t->style & WS_VISIBLE) != 0 && (t->style & WS_DISABLED) == 0 && t->hwnd != hwnd)
      candidates.push_back(t->hwnd);
  if (candidates.empty()) return;
  SetActiveWindow(previous ? candidates.back() : candidates.front());
}

void RestoreFocus(HWND dialog, DialogData& d) {
  HWND target = d.focusSave;
  if (target == 0 || !IsChild(dialog, target) || IsWindowEnabled(target) == 0 || IsWindowVisible(target) == 0) {
    // A procedure that placed the focus itself (or left it) keeps its choice.
    if (!d.initChoseFocus) return;
    target = GetNextDlgTabItem(dialog, 0, FALSE);
  }
  if (target != 0) DialogSetFocus(dialog, target);
}

// Messages whose answer is the dialog procedure's own return value; for the
// others a handled message answers 0.
bool AnswersWithProcResult(UINT message) { return message == WM_INITDIALOG || message == WM_CTLCOLOR; }

}  // namespace

}  // namespace platform::user

using namespace platform::user;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* d = DialogDataOf(dialog);
  if (d != nullptr && d->proc != nullptr) {
    // The procedure may end or destroy the dialog: keep its record alive.
    std::shared_ptr<DialogData> keep = KeepDialogData(dialog);
    BOOL handled = d->proc(dialog, message, wParam, lParam);
    if (handled != 0) {
      if (message == WM_NCDESTROY) {
        ReleaseDialogData(dialog);
        ForgetSystemMenu(dialog);
      }
      return AnswersWithProcResult(message) ? handled : 0;
    }
    if (!IsWindow(dialog)) return 0;
    d = DialogDataOf(dialog);
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      EndPaint(dialog, &ps);
      // The background went over the controls: a control that painted
      // itself early (taking the focus) paints again on top.
      platform::Rect painted{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
      if (Window* w = Find(dialog); w != nullptr && !painted.empty()) {
        for (auto& c : w->children)
          if (!c->destroyed && !platform::Intersect(c->rect, painted).empty()) InvalidateRect(c->hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_NCPAINT: PaintDialogNonClient(dialog); return 0;
    case WM_NCACTIVATE: {
      LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
      PaintDialogNonClient(dialog);
      return r;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
      PaintDialogNonClient(dialog);
      return r;
    }
    case WM_NCHITTEST: return DialogHitTest(dialog, lParam);
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) {
        OpenSystemMenu(dialog);
        return 0;
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      if (d == nullptr) return 0;
      if (wParam == WA_INACTIVE) {
        if (IsChild(dialog, GetFocus())) d->focusSave = GetFocus();
      } else {
        RestoreFocus(dialog, *d);
      }
      return 0;
    case WM_SETFOCUS:
      if (d != nullptr) RestoreFocus(dialog, *d);
      return 0;
    case WM_CLOSE: SendDialogCommand(dialog, IDCANCEL); return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // A greyed Close in the system menu closes nothing, Alt+F4 included.
          if (!SystemCommandEnabled(dialog, SC_CLOSE)) return 0;
          return DefWindowProc(dialog, message, wParam, lParam);
        case SC_NEXTWINDOW: ActivateNextWindow(dialog, false); return 0;
        case SC_PREVWINDOW: ActivateNextWindow(dialog, true); return 0;
        case SC_KEYMENU: OpenSystemMenu(dialog); return 0;
        default: return DefWindowProc(dialog, message, wParam, lParam);
      }
    case DM_GETDEFID:
      if (d == nullptr || d->defId == 0) return 0;
      return MAKELONG(static_cast<WORD>(d->defId), DC_HASDEFID);
    case DM_SETDEFID:
      if (d == nullptr) return FALSE;
      d->defId = static_cast<std::int16_t>(wParam);
      UpdateDefaultLook(dialog, true);
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) != 0 ? static_cast<HWND>(wParam)
                                        : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != 0 && IsChild(dialog, target)) DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_NCDESTROY: {
      ReleaseDialogData(dialog);
      ForgetSystemMenu(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}
