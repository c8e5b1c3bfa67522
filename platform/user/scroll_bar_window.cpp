/*
 * Turns mouse, keyboard and timer input on a scroll-bar control into scroll messages to its
 * parent. Each control has a record, made at WM_NCCREATE and dropped at WM_NCDESTROY, with its
 * model and the state of the current press. A press starts at button down, is repeated by the
 * timer or followed by mouse moves, and ends through EndPress at button up or loss of focus. The
 * input code reads the model but does not move it; the functions at the end set and read it, for
 * controls and for the bars of ordinary windows.
 */
#include "platform/user/scroll_bar_window.h"

#include <algorithm>
#include <optional>

#include "platform/controls/controls.h"
#include "platform/controls/paint_scroll_bar.h"
#include "platform/controls/scroll_bar_model.h"
#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

struct BarData {
  ScrollBarModel model;
  bool vertical = false;
  ScrollPart pressed = ScrollPart::None;  // the part the mouse holds
  int grabOffset = 0;
  // Offset of the dragged thumb from the start of the track in pixels, -1 when no drag is on.
  int dragLeading = -1;
  // The position last reported in this drag, so that a move within the same position stays silent.
  std::int16_t dragPos = 0;
  int keyDown = 0;  // the key whose release ends the scroll
};

Records<BarData>& Data() {
  static Records<BarData> records;
  return records;
}

// The bars of ordinary windows (SB_HORZ, SB_VERT) keep only their numbers.
struct WindowBarPair {
  ScrollBarModel horizontal;
  ScrollBarModel vertical;
};

internal::PerWindow<WindowBarPair>& WindowBars() {
  static internal::PerWindow<WindowBarPair> bars;
  return bars;
}

// Null for a dead window, an unknown bar code, or SB_CTL on a window that has no record here; the
// public functions then report 0 or do nothing.
ScrollBarModel* ModelOf(HWND hwnd, int bar) {
  if (IsWindow(hwnd) == 0) return nullptr;
  if (bar == SB_CTL) {
    BarData* d = Data().Find(hwnd);
    return d != nullptr ? &d->model : nullptr;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  WindowBarPair& pair = WindowBars()[hwnd];
  return bar == SB_HORZ ? &pair.horizontal : &pair.vertical;
}

// The code goes in wParam, the position in the low word of lParam and the bar's handle in the high
// word. Without a parent nothing is sent.
void Send(HWND hwnd, const BarData& d, WORD code, std::int16_t pos = 0) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  SendMessage(parent, d.vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELONG(static_cast<WORD>(pos), hwnd));
}

ScrollBarGeometry Geometry(HWND hwnd, const BarData& d) {
  return LayoutScrollBar(platform::ToRect(ClientRect(hwnd)), d.vertical, d.model);
}

int Along(const BarData& d, POINT p) { return d.vertical ? p.y : p.x; }

std::optional<ScrollKey> KeyOf(WPARAM vk) {
  switch (vk) {
    case VK_LEFT: return ScrollKey::Left;
    case VK_RIGHT: return ScrollKey::Right;
    case VK_UP: return ScrollKey::Up;
    case VK_DOWN: return ScrollKey::Down;
    case VK_PRIOR: return ScrollKey::PageUp;
    case VK_NEXT: return ScrollKey::PageDown;
    case VK_HOME: return ScrollKey::Home;
    case VK_END: return ScrollKey::End;
    default: return std::nullopt;
  }
}

// Sends nothing itself: the caller owes the parent the SB_ENDSCROLL, and must look at the pressed
// part before this clears it.
void EndPress(HWND hwnd, BarData& d) {
  KillTimer(hwnd, kRepeatTimer);
  d.pressed = ScrollPart::None;
  d.dragLeading = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  Repaint(hwnd);
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    BarData& made = Data().Make(hwnd);
    made.vertical = (static_cast<DWORD>(cs->style) & SBS_VERT) != 0;
    // A new control's range is empty, as on the platform, until its owner sets one.
    made.model.SetRange(0, 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  BarData* d = Data().Find(hwnd);
  // Messages outside the span from WM_NCCREATE to WM_NCDESTROY find no record and get the default
  // handling.
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  bool enabled = IsWindowEnabled(hwnd) != 0;
  switch (message) {
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_KILLFOCUS && d->pressed != ScrollPart::None) {
        Send(hwnd, *d, SB_ENDSCROLL);
        EndPress(hwnd, *d);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!enabled || d->pressed != ScrollPart::None) return 0;
      POINT p = PointOf(lParam);
      ScrollBarGeometry g = Geometry(hwnd, *d);
      ScrollPart part = HitTestScrollBar(g, p.x, p.y);
      if (part == ScrollPart::None) return 0;
      if ((StyleOf(hwnd) & WS_TABSTOP) != 0 && GetFocus() != hwnd) SetFocus(hwnd);
      d->pressed = part;
      SetCapture(hwnd);
      if (part == ScrollPart::Thumb) {
        // A thumb that starts at 30 and is grabbed at 34 gives 4, so it does not jump to the
        // pointer on the first move.
        d->grabOffset = Along(*d, p) - (d->vertical ? g.thumb.top : g.thumb.left);
        d->dragLeading = (d->vertical ? g.thumb.top - g.track.top : g.thumb.left - g.track.left);
        d->dragPos = d->model.pos();
      } else if (std::optional<WORD> code = ScrollCodeFor(part)) {
        // The first step goes out at once; the timer brings the rest.
        Send(hwnd, *d, *code);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
      }
      Repaint(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->pressed == ScrollPart::Thumb) {
        POINT p = PointOf(lParam);
        ScrollBarGeometry g = Geometry(hwnd, *d);
        // Pixels the thumb can move: in a track of 100 with a thumb of 20, dragLeading stays
        // within 0 to 80.
        int travel = d->vertical ? g.track.height() - g.thumb.height() : g.track.width() - g.thumb.width();
        d->dragLeading = std::clamp(Along(*d, p) - d->grabOffset - (d->vertical ? g.track.top : g.track.left), 0,
                                    std::max(0, travel));
        std::int16_t pos = ThumbDragPosition(g, d->model, Along(*d, p), d->grabOffset);
        Repaint(hwnd);
        // Several pixels can stand for one position, and the parent hears only of a change.
        if (pos != d->dragPos) {
          d->dragPos = pos;
          Send(hwnd, *d, SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && d->pressed != ScrollPart::None && d->pressed != ScrollPart::Thumb) {
        // Setting the same timer again replaces the first wait with the repeat interval.
        SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        // A held arrow or page area repeats while the pointer stays on it.
        if (HitTestScrollBar(Geometry(hwnd, *d), p.x, p.y) == d->pressed) {
          if (std::optional<WORD> code = ScrollCodeFor(d->pressed)) Send(hwnd, *d, *code);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->pressed == ScrollPart::None) return 0;
      // Sent even if the thumb was never moved; dragPos then still holds the position at the
      // press.
      if (d->pressed == ScrollPart::Thumb) Send(hwnd, *d, SB_THUMBPOSITION, d->dragPos);
      EndPress(hwnd, *d);
      Send(hwnd, *d, SB_ENDSCROLL);
      return 0;
    case WM_KEYDOWN:
      if (std::optional<ScrollKey> key = KeyOf(wParam); key && enabled) {
        if (std::optional<WORD> code = ScrollCodeForKey(*key)) {
          // Remembered so that only the release of this key sends SB_ENDSCROLL; auto-repeat sends
          // the code again each time.
          d->keyDown = wParam;
          Send(hwnd, *d, *code);
        }
        return 0;
      }
      break;
    case WM_KEYUP:
      if (d->keyDown != 0 && static_cast<int>(wParam) == d->keyDown) {
        d->keyDown = 0;
        Send(hwnd, *d, SB_ENDSCROLL);
        return 0;
      }
      break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: {
      ScrollBarPaintState state;
      state.vertical = d->vertical;
      state.enabled = enabled;
      state.pressed = d->pressed;
      state.dragLeading = d->pressed == ScrollPart::Thumb ? d->dragLeading : -1;
      PaintWith(hwnd, 0, [&](HDC dc, const RECT& r) { PaintScrollBar(dc, r, d->model, state); });
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  platform::controls::ScrollBarModel* m = platform::controls::ModelOf(hwnd, bar);
  if (m == nullptr) return 0;
  int old = m->SetPos(pos);
  // Compared after the call, as the model and not the argument says where the bar now stands. Bars
  // of ordinary windows are not repainted here.
  if (bar == SB_CTL && redraw != 0 && m->pos() != old) platform::controls::windows::Repaint(hwnd);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  platform::controls::ScrollBarModel* m = platform::controls::ModelOf(hwnd, bar);
  return m != nullptr ? m->pos() : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  platform::controls::ScrollBarModel* m = platform::controls::ModelOf(hwnd, bar);
  if (m == nullptr) return;
  // The bounds are cut to 16 bits, so 40000 becomes -25536.
  m->SetRange(static_cast<std::int16_t>(min), static_cast<std::int16_t>(max));
  if (bar == SB_CTL && redraw != 0) platform::controls::windows::Repaint(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  platform::controls::ScrollBarModel* m = platform::controls::ModelOf(hwnd, bar);
  // Either output may be null; without a bar the values are 0.
  if (min != nullptr) *min = m != nullptr ? m->min() : 0;
  if (max != nullptr) *max = m != nullptr ? m->max() : 0;
}
