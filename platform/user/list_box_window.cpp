/*
 * Implements a single-selection list box as a window procedure. WM_NCCREATE makes a ListData
 * record for the window, later messages find it, and WM_NCDESTROY drops it. Items, selection and
 * scroll position live in the ListBoxModel; mouse input passes through ListMouse, whose results
 * Apply turns into repaints, notifications and a repeat timer. Layout, hit testing and painting
 * share rowHeight, so whatever changes it must also recount the model's visible rows. Messages the
 * switch does not name go to ListBoxMessage, and what that leaves goes to DefWindowProc.
 */
#include "platform/user/list_box_window.h"

#include <algorithm>

#include "platform/controls/control_messages.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box_model.h"
#include "platform/controls/list_box_mouse.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/scroll_bar_model.h"
#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

struct ListData {
  ListBoxModel model;
  HFONT font = 0;
  bool border = false;
  bool scrollBar = false;
  bool focused = false;
  bool ownerDraw = false;
  bool measured = false;  // the owner has been asked for the item height
  int rowHeight = 13;
  int askedHeight = 0;  // the height it was made with, before whole rows cut it
  ListMouse mouse;
};

Records<ListData>& Data() {
  static Records<ListData> records;
  return records;
}

ListBoxLayout Layout(HWND hwnd, const ListData& d) {
  return LayoutListBox(ClientRect(hwnd), d.rowHeight, d.border, d.scrollBar);
}

void MeasureRows(HWND hwnd, ListData& d) {
  FontDC dc(hwnd, d.font);
  if (dc.dc() != 0) d.rowHeight = std::max(1, FontHeight(dc.dc()));
  d.model.SetVisibleRows(Layout(hwnd, d).visibleRows);
}

// Without LBS_NOINTEGRALHEIGHT the list is as tall as the whole rows of its
// font that fit in the height it was made with; again when its font changes.
void FitWholeRows(HWND hwnd, const ListData& d) {
  if ((StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) != 0 || d.ownerDraw) return;
  RECT w;
  GetWindowRect(hwnd, &w);
  // Starts from askedHeight, not the current height: cuts made for a large font would otherwise
  // stay when a smaller one follows.
  const int height = IntegralListBoxHeight(d.askedHeight, d.rowHeight, d.border);
  if (height != w.bottom - w.top)
    SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An owner-drawn list asks its owner for the item height when it first
// needs it: the dialog procedure only joins after the controls are made.
void MeasureOwnerRows(HWND hwnd, ListData& d) {
  if (!d.ownerDraw || d.measured) return;
  // Set before asking: a message the owner sends to the list while answering comes back through
  // here and would ask again.
  d.measured = true;
  d.rowHeight = std::max(1, MeasureOwnerItem(hwnd, ODT_LISTBOX, 0, d.rowHeight));
  d.model.SetVisibleRows(Layout(hwnd, d).visibleRows);
}

void Apply(HWND hwnd, ListMouseResult r) {
  if (r.repaint) Repaint(hwnd);
  // LBN_SELCHANGE goes out only with LBS_NOTIFY, while the focus notifications are sent regardless
  // of it.
  if (r.selChanged && (StyleOf(hwnd) & LBS_NOTIFY) != 0) Notify(hwnd, LBN_SELCHANGE);
  if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

// Key and character input has no ListMouseResult of its own, so one is built: repaint and
// selection change, no timer.
void SelChanged(HWND hwnd, ListData&) { Apply(hwnd, {true, true, false}); }

}  // namespace

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    ListData& made = Data().Make(hwnd);
    made.model = ListBoxModel((static_cast<DWORD>(cs->style) & LBS_SORT) != 0);
    made.border = TakeBorder(hwnd, cs);
    made.scrollBar = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
    made.ownerDraw = (static_cast<DWORD>(cs->style) & LBS_OWNERDRAWFIXED) != 0;
    made.model.SetTextless(made.ownerDraw && (static_cast<DWORD>(cs->style) & LBS_HASSTRINGS) == 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ListData* d = Data().Find(hwnd);
  // There is no record before WM_NCCREATE and none after WM_NCDESTROY.
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  bool enabled = IsWindowEnabled(hwnd) != 0;
  // WM_CREATE and WM_SETFONT can come before the owner is ready to answer, and by WM_NCDESTROY the
  // height no longer matters.
  if (message != WM_NCDESTROY && message != WM_CREATE && message != WM_SETFONT) MeasureOwnerRows(hwnd, *d);
  switch (message) {
    // After Drop, d must not be used; the break leads straight to DefWindowProc.
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_CREATE: {
      RECT w;
      GetWindowRect(hwnd, &w);
      // Taken before FitWholeRows cuts the window down.
      d->askedHeight = w.bottom - w.top;
      MeasureRows(hwnd, *d);
      FitWholeRows(hwnd, *d);
      return 0;
    }
    case WM_SIZE: d->model.SetVisibleRows(Layout(hwnd, *d).visibleRows); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      d->font = wParam;
      // A height the owner has given outlasts a font change; until then the font sets it.
      if (!d->ownerDraw || !d->measured) {
        MeasureRows(hwnd, *d);
        FitWholeRows(hwnd, *d);
      }
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d->font;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFOCUS:
      d->focused = true;
      Repaint(hwnd);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      Repaint(hwnd);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!enabled) return 0;
      // Focus moves first, so the parent gets LBN_SETFOCUS before any LBN_SELCHANGE.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      POINT p = PointOf(lParam);
      ListBoxLayout layout = Layout(hwnd, *d);
      // Capture keeps moves and the button release coming when the pointer leaves the list.
      SetCapture(hwnd);
      Apply(hwnd, d->mouse.Press(d->model, layout, d->rowHeight, p));
      if (message == WM_LBUTTONDBLCLK && d->mouse.selecting() && (StyleOf(hwnd) & LBS_NOTIFY) != 0 &&
          d->model.curSel() >= 0) {
        // The row counts from the top visible one: with topIndex 10, a double click on row 3 is
        // reported only if curSel is 13.
        int row = ListBoxRowAt(layout, d->rowHeight, p.y);
        if (row >= 0 && d->model.topIndex() + row == d->model.curSel()) Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->mouse.active()) Apply(hwnd, d->mouse.Move(d->model, Layout(hwnd, *d), d->rowHeight, PointOf(lParam)));
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && d->mouse.active()) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        ListMouseResult r = d->mouse.Repeat(d->model, Layout(hwnd, *d), p);
        // Setting the same timer again replaces its period, so kFirstRepeat gives way to kRepeat;
        // the flag is then cleared, or Apply would restore the first delay.
        if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
        r.startRepeat = false;
        Apply(hwnd, r);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->mouse.active()) {
        d->mouse.Release();
        KillTimer(hwnd, kRepeatTimer);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: {
      ListKey key{};
      // A key the list knows is used up even when it changes nothing; the rest go to
      // DefWindowProc.
      if (enabled && ListKeyOf(wParam, key)) {
        if (d->model.Key(key)) SelChanged(hwnd, *d);
        return 0;
      }
      break;
    }
    case WM_CHAR:
      if (enabled && wParam >= 0x20) {
        if (d->model.TypeChar(static_cast<char32_t>(wParam))) SelChanged(hwnd, *d);
        return 0;
      }
      break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: {
      ListBoxPaintState state;
      state.focused = d->focused;
      state.enabled = enabled;
      state.border = d->border;
      state.scrollBar = d->scrollBar;
      state.rowHeight = d->rowHeight;
      if (d->ownerDraw) {
        state.drawItem = [hwnd, d, enabled](HDC dc, int index, const RECT& item, bool selected, bool focused) {
          UINT itemState = (selected ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
          DrawOwnerItem(hwnd, ODT_LISTBOX, dc, index, item, static_cast<DWORD>(d->model.ItemData(index)), itemState);
        };
      }
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) { PaintListBox(dc, r, d->model, state); });
      return 0;
    }
    default: {
      ControlReply reply = ListBoxMessage(d->model, message, wParam, lParam);
      if (!reply.handled) break;
      // LBS_NOREDRAW holds back only these repaints; those from Apply, focus changes and enabling
      // still happen.
      if (reply.repaint && (StyleOf(hwnd) & LBS_NOREDRAW) == 0) Repaint(hwnd);
      return reply.result;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
