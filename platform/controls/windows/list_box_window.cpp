/*
 * Runs the list box control: one window procedure keeps a record per window and turns messages
 * into calls on a list model, which holds the items, selection and scroll position. Layout and
 * scroll bar geometry are worked out afresh from the client area and the model whenever needed, so
 * only the row height and visible row count must be kept current. A mouse press starts either a
 * row selection or a scroll bar action, which lasts under capture until the button is released.
 * List messages not handled here go to the model through ListBoxMessage.
 */
#include "platform/controls/windows/list_box_window.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/list_box_model.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/scroll_bar_model.h"
#include "platform/controls/windows/common.h"

namespace platform::controls {
namespace {

using namespace windows;

constexpr UINT kRepeatTimer = 1;
// Milliseconds: a held arrow or track waits 400 before its second step, then repeats about every
// 50.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 50;

// `selecting` and `barPart` are never set by the same press, and WM_LBUTTONUP clears both.
struct ListData {
  ListBoxModel model;
  HFONT font = 0;
  bool border = false;
  bool scrollBar = false;
  bool focused = false;
  int rowHeight = 13;
  bool selecting = false;  // the button went down on the rows
  ScrollPart barPart = ScrollPart::None;  // the button went down on the scroll bar
  // How far below the thumb's top edge it was gripped: pressed at y 40 with the thumb at 32, it is
  // 8. Dragging subtracts it so the thumb does not jump to the pointer.
  int grabOffset = 0;
};

Records<ListData>& Data() {
  static Records<ListData> records;
  return records;
}

ListBoxLayout Layout(HWND hwnd, const ListData& d) {
  return LayoutListBox(ClientRect(hwnd), d.rowHeight, d.border, d.scrollBar);
}

// The row height comes first, since the number of visible rows is laid out from it. Without a
// device context the old height stays.
void MeasureRows(HWND hwnd, ListData& d) {
  FontDC dc(hwnd, d.font);
  if (dc.dc() != 0) d.rowHeight = std::max(1, FontHeight(dc.dc()));
  d.model.SetVisibleRows(Layout(hwnd, d).visibleRows);
}

// The repaint is unconditional, but the parent hears of the change only if the list has
// LBS_NOTIFY.
void SelChanged(HWND hwnd, ListData&) {
  Repaint(hwnd);
  if ((StyleOf(hwnd) & LBS_NOTIFY) != 0) Notify(hwnd, LBN_SELCHANGE);
}

ScrollBarGeometry BarGeometry(HWND hwnd, const ListData& d) {
  return LayoutScrollBar(platform::ToRect(Layout(hwnd, d).scrollBar), true, ListBoxScrollModel(d.model));
}

// Moves the view and leaves the selection alone. The thumb is not a step and returns at once.
void ScrollBy(HWND hwnd, ListData& d, ScrollPart part) {
  int top = d.model.topIndex();
  int page = std::max(1, d.model.visibleRows());
  switch (part) {
    case ScrollPart::LineUpArrow: top -= 1; break;
    case ScrollPart::LineDownArrow: top += 1; break;
    case ScrollPart::PageUpTrack: top -= page; break;
    case ScrollPart::PageDownTrack: top += page; break;
    default: return;
  }
  // The last page stays full: with 20 items and 6 visible, maxTop is 14, so a page down from 10
  // aims at 16 and stops at 14. A list that fits has maxTop 0 and does not scroll.
  int maxTop = std::max(0, d.model.count() - d.model.visibleRows());
  top = std::clamp(top, 0, maxTop);
  if (top == d.model.topIndex()) return;
  d.model.SetTopIndex(top);
  Repaint(hwnd);
}

// Used for the press and for each move while the button is held. Past an edge it acts as one Up or
// Down key, so the selection moves one item per mouse message; there is no timer behind it.
void SelectAt(HWND hwnd, ListData& d, int y) {
  ListBoxLayout layout = Layout(hwnd, d);
  int row = ListBoxRowAt(layout, d.rowHeight, y);
  // Dragging past the top or bottom edge scrolls the list a row at a time.
  if (row < 0) {
    if (d.model.Key(ListKey::Up)) SelChanged(hwnd, d);
    return;
  }
  if (row >= d.model.visibleRows()) {
    if (d.model.Key(ListKey::Down)) SelChanged(hwnd, d);
    return;
  }
  // The row counts from the top of the view, not from the first item.
  if (d.model.ClickRow(row)) SelChanged(hwnd, d);
}

// On false, `key` is left as it was.
bool KeyOf(WPARAM vk, ListKey& key) {
  switch (vk) {
    case VK_UP: key = ListKey::Up; return true;
    case VK_DOWN: key = ListKey::Down; return true;
    case VK_PRIOR: key = ListKey::PageUp; return true;
    case VK_NEXT: key = ListKey::PageDown; return true;
    case VK_HOME: key = ListKey::Home; return true;
    case VK_END: key = ListKey::End; return true;
    default: return false;
  }
}

}  // namespace

// Cases that break out of the switch end in DefWindowProc; those that return have dealt with the
// message.
LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    ListData& made = Data().Make(hwnd);
    made.model = ListBoxModel((static_cast<DWORD>(cs->style) & LBS_SORT) != 0);
    made.border = TakeBorder(hwnd, cs);
    made.scrollBar = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // No record exists before WM_NCCREATE or after WM_NCDESTROY.
  ListData* d = Data().Find(hwnd);
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  bool enabled = IsWindowEnabled(hwnd) != 0;
  switch (message) {
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_CREATE: {
      MeasureRows(hwnd, *d);
      // Cuts the window to whole rows, once, at creation. Later WM_SIZE messages only recount the
      // visible rows.
      if ((StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) == 0) {
        RECT w;
        GetWindowRect(hwnd, &w);
        int height = IntegralListBoxHeight(w.bottom - w.top, d->rowHeight, d->border);
        if (height != w.bottom - w.top)
          SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_SIZE: d->model.SetVisibleRows(Layout(hwnd, *d).visibleRows); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      d->font = wParam;
      MeasureRows(hwnd, *d);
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
      // Done before the selection changes, so the parent gets LBN_SETFOCUS ahead of LBN_SELCHANGE.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      POINT p = PointOf(lParam);
      ListBoxLayout layout = Layout(hwnd, *d);
      RECT bar = layout.scrollBar;
      if (d->scrollBar && p.x >= bar.left && p.x < bar.right && p.y >= bar.top && p.y < bar.bottom) {
        ScrollBarGeometry g = BarGeometry(hwnd, *d);
        ScrollPart part = HitTestScrollBar(g, p.x, p.y);
        if (part == ScrollPart::None) return 0;
        d->barPart = part;
        d->grabOffset = p.y - g.thumb.top;
        SetCapture(hwnd);
        // An arrow or track press steps at once and then waits for the timer; the thumb moves only
        // with the pointer.
        if (part != ScrollPart::Thumb) {
          ScrollBy(hwnd, *d, part);
          SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
        }
        return 0;
      }
      d->selecting = true;
      SetCapture(hwnd);
      SelectAt(hwnd, *d, p.y);
      if (message == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & LBS_NOTIFY) != 0 && d->model.curSel() >= 0) {
        int row = ListBoxRowAt(layout, d->rowHeight, p.y);
        // The selected item must be the one under the pointer. With 3 items, a double click on
        // blank row 5 matches none and sends nothing.
        if (row >= 0 && d->model.topIndex() + row == d->model.curSel()) Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p = PointOf(lParam);
      if (d->selecting) {
        SelectAt(hwnd, *d, p.y);
      } else if (d->barPart == ScrollPart::Thumb) {
        ScrollBarGeometry g = BarGeometry(hwnd, *d);
        int top = ThumbDragPosition(g, ListBoxScrollModel(d->model), p.y, d->grabOffset);
        // Moves too small to reach another row cause no repaint.
        if (top != d->model.topIndex()) {
          d->model.SetTopIndex(top);
          Repaint(hwnd);
        }
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && d->barPart != ScrollPart::None && d->barPart != ScrollPart::Thumb) {
        // Setting the same timer id again replaces the long first delay. This happens even when
        // the pointer is off the part, so stepping resumes if it comes back.
        SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        // The track keeps stepping only while the pointer stays on the same side of the thumb.
        if (HitTestScrollBar(BarGeometry(hwnd, *d), p.x, p.y) == d->barPart) ScrollBy(hwnd, *d, d->barPart);
      }
      return 0;
    case WM_LBUTTONUP:
      // Without a press of its own the list leaves the timer and capture alone.
      if (d->selecting || d->barPart != ScrollPart::None) {
        d->selecting = false;
        d->barPart = ScrollPart::None;
        KillTimer(hwnd, kRepeatTimer);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: {
      ListKey key{};
      if (enabled && KeyOf(wParam, key)) {
        // A list key counts as handled even when the selection cannot move, as with Up on the
        // first item.
        if (d->model.Key(key)) SelChanged(hwnd, *d);
        return 0;
      }
      break;
    }
    case WM_CHAR:
      // Control characters such as Enter and Esc are not searched for and get the default
      // handling.
      if (enabled && static_cast<unsigned char>(wParam) >= 0x20) {
        if (d->model.TypeChar(static_cast<char>(wParam))) SelChanged(hwnd, *d);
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
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) { PaintListBox(dc, r, d->model, state); });
      return 0;
    }
    default: {
      ControlReply reply = ListBoxMessage(d->model, message, wParam, lParam);
      if (!reply.handled) break;
      // LBS_NOREDRAW holds back only repaints caused by list messages; the new contents appear at
      // the next paint.
      if (reply.repaint && (StyleOf(hwnd) & LBS_NOREDRAW) == 0) Repaint(hwnd);
      return reply.result;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
