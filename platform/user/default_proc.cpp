// The default window procedure, painting (update regions, BeginPaint and
// EndPaint) and the classic window frame.
#include <algorithm>
#include <cstring>

#include "platform/base/unicode.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/user/menu.h"
#include "platform/user/state.h"

using namespace platform::user;
using platform::Intersect;
using platform::Offset;
using platform::Rect;
using platform::Surface;
using platform::Union;

namespace {

// Tracks what each window still has to repaint, paints the classic frame and answers the messages
// that a window procedure passes on. Invalidation grows one update rectangle per window, in client
// coordinates, and sets flags for the background and the frame. UpdateWindow sends WM_PAINT while
// that rectangle is not empty; BeginPaint then takes the rectangle and the flags away and sends
// WM_NCPAINT and WM_ERASEBKGND, which DefWindowProc answers with PaintNonClient and a brush fill.
// A window procedure may destroy its window, so UpdateWindow and BeginPaint look the handle up
// again before they go on using the window.
struct SysColor {
  int index;
  COLORREF color;
};

constexpr SysColor kSysColors[] = {
    {COLOR_SCROLLBAR, RGB(192, 192, 192)},
    {COLOR_BACKGROUND, RGB(192, 192, 192)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_INACTIVECAPTION, RGB(255, 255, 255)},
    {COLOR_MENU, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},
    {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
    {COLOR_APPWORKSPACE, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
};

// The client rectangle moved to start at 0,0, the coordinates that update rectangles use: a client
// area at (4,23)-(104,73) in its window becomes (0,0)-(100,50).
Rect ClientArea(const Window& w) {
  Rect c = ClientRectInWindow(w);
  return {0, 0, c.width(), c.height()};
}

// Clips the rectangle to each client area before going deeper, so the recursion ends at the first
// window that the area does not touch.
void InvalidateTree(Window& w, const Rect& r, bool erase) {
  Rect area = Intersect(r, ClientArea(w));
  if (area.empty()) return;
  w.update = Union(w.update, area);
  // The flag is only ever raised here: a later call without erase leaves an earlier request for
  // erasing in force.
  if (erase) w.eraseNeeded = true;
  // Children are painted over by their parent, so they are painted again too.
  for (auto& c : w.children) {
    if (c->destroyed) continue;
    Rect cc = ClientRectInWindow(*c);
    // Moves the area into the child's client coordinates. With area (10,10)-(50,50), a child at
    // 20,20 and a client inset of 1, the child gets (-11,-11)-(29,29), which its own clipping cuts
    // to start at 0,0.
    InvalidateTree(*c, Offset(area, -(c->rect.left + cc.left), -(c->rect.top + cc.top)), erase);
  }
}

bool ActiveLook(const Window& w) { return w.ncActive; }

}  // namespace

namespace platform::user {

// The whole client area replaces the update rectangle, since it covers any earlier one. Unlike
// InvalidateTree this marks the frame too, for the window and for its children.
void InvalidateWholeWindow(Window& w, bool erase) {
  Rect client = ClientRectInWindow(w);
  w.update = {0, 0, client.width(), client.height()};
  if (erase) w.eraseNeeded = true;
  w.ncPaintNeeded = true;
  for (auto& c : w.children) InvalidateWholeWindow(*c, erase);
}

// Paints straight to the window's surface for the fills and through a window DC for the system box
// and the title. A window with neither border nor caption has nothing to paint.
void PaintNonClient(Window& w) {
  int f = FrameWidth(w.style, w.exStyle);
  int caption = CaptionHeight(w.style);
  if (f == 0 && caption == 0) return;
  platform::internal::DrawTarget t;
  if (!platform::internal::ResolveDrawTarget(w.hwnd, true, t) || t.surface == nullptr) return;
  Surface& s = *t.surface;
  // The fills need surface coordinates, so both rectangles are moved by the target's origin. The
  // DC used further down takes coordinates from the window's own corner, without this shift.
  Rect whole = Offset({0, 0, w.rect.width(), w.rect.height()}, t.originX, t.originY);
  Rect client = Offset(ClientRectInWindow(w), t.originX, t.originY);
  auto fill = [&](const Rect& r, COLORREF c) { s.Fill(r, PixelFromColor(c), t.clip); };
  // The frame only: what the client area shows is its own, and a frame
  // painted again (on deactivation, say) must not wipe it.
  auto fillAround = [&](const Rect& r, COLORREF c) {
    // Four strips around the client area: top and bottom take the full width, left and right only
    // the client's height, so the corners are not filled twice.
    fill({r.left, r.top, r.right, client.top}, c);
    fill({r.left, client.bottom, r.right, r.bottom}, c);
    fill({r.left, client.top, client.left, client.bottom}, c);
    fill({client.right, client.top, r.right, client.bottom}, c);
  };
  bool thin = f == 1;
  // Outer line, then the frame's body.
  fillAround(whole, GetSysColor(COLOR_WINDOWFRAME));
  // The fill above coloured the whole frame as outer line; this one, a pixel further in, leaves
  // just that outermost pixel showing. A frame one pixel wide has no body and skips it.
  Rect inner{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
  if (!thin) fillAround(inner, GetSysColor(ActiveLook(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  if (caption > 0) {
    // The bar stops one row above the client area, and that row becomes the dividing line. With
    // the client's top at 23, the bar ends before row 22 and the line fills row 22.
    Rect bar{whole.left + f, whole.top + f, whole.right - f, client.top - 1};
    fill(bar, GetSysColor(ActiveLook(w) ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    fill({bar.left, client.top - 1, bar.right, client.top}, GetSysColor(COLOR_WINDOWFRAME));
    const Rect box = SystemBoxInWindow(w);
    if (!w.title.empty() || !box.empty()) {
      HDC dc = GetWindowDC(w.hwnd);
      if (dc != 0 && !box.empty()) {
        platform::controls::PaintSystemBox(dc, platform::controls::MakeRect(box.left, box.top, box.right, box.bottom));
      }
      if (dc != 0 && !w.title.empty()) {
        // The title is centred in what the system box leaves free, from the box's right edge, or
        // from the frame when there is no box. The bottom leaves out the dividing line.
        RECT r{static_cast<std::int16_t>(box.empty() ? f : box.right), static_cast<std::int16_t>(f),
               static_cast<std::int16_t>(w.rect.width() - f), static_cast<std::int16_t>(f + caption - 1)};
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(ActiveLook(w) ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, w.title.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
      }
      if (dc != 0) ReleaseDC(w.hwnd, dc);
    }
  }
}

}  // namespace platform::user

// An index that the table does not hold gives 0, which is the same value as black.
DWORD GetSysColor(int index) {
  for (const auto& c : kSysColors)
    if (c.index == index) return c.color;
  return 0;
}

// A null handle repaints all live top-level windows, frames included, and ignores the rectangle.
// For a single window, a null rectangle means its whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    for (auto& t : S().topLevels)
      if (!t->destroyed) InvalidateWholeWindow(*t, erase != 0);
    return;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  InvalidateTree(*w, rect != nullptr ? platform::ToRect(*rect) : ClientArea(*w), erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // One rectangle cannot have a piece cut out of it, so only full cover validates. With
  // (0,0)-(100,100) pending, validating (0,0)-(100,50) changes nothing.
  if (rect == nullptr || Intersect(platform::ToRect(*rect), w->update) == w->update) {
    w->update = {};
    w->eraseNeeded = false;
  }
}

// Only reports: the rectangle stays pending until it is validated or BeginPaint takes it.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if (rect != nullptr) {
    *rect = {static_cast<std::int16_t>(w->update.left), static_cast<std::int16_t>(w->update.top),
             static_cast<std::int16_t>(w->update.right), static_cast<std::int16_t>(w->update.bottom)};
  }
  return w->update.empty() ? FALSE : TRUE;
}

// Paints a window before its children, so that they end up on top of it. A window that is not
// shown ends the walk, and its children are not visited.
void UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || !IsShown(*w)) return;
  if (!w->update.empty()) Call(w, WM_PAINT, 0, 0);
  // Handles are copied first because a paint handler may create or destroy children while the list
  // is walked; each call looks its handle up afresh.
  std::vector<HWND> kids;
  if ((w = Find(hwnd)) == nullptr) return;
  for (auto& c : w->children) kids.push_back(c->hwnd);
  for (HWND k : kids) UpdateWindow(k);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (w == nullptr || ps == nullptr) return 0;
  *ps = PAINTSTRUCT{};
  if (w->ncPaintNeeded) {
    // Cleared before the call, so that painting started from within the WM_NCPAINT handler does
    // not send the message again.
    w->ncPaintNeeded = false;
    Call(w, WM_NCPAINT, 1, 0);
    if ((w = Find(hwnd)) == nullptr) return 0;
  }
  Rect area = w->update.empty() ? Rect{} : w->update;
  bool erase = w->eraseNeeded;
  // Taken before the erase message goes out: whatever the handler invalidates from here on stays
  // pending for the next paint instead of being lost.
  w->update = {};
  w->eraseNeeded = false;
  HDC hdc = GetDC(hwnd);
  ps->hdc = hdc;
  ps->rcPaint = {static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
                 static_cast<std::int16_t>(area.right), static_cast<std::int16_t>(area.bottom)};
  ps->fErase = FALSE;
  // A zero answer means that nobody erased, and fErase tells the caller to do it. DefWindowProc
  // answers 0 for a class without a background brush, for example.
  if (erase) ps->fErase = Call(w, WM_ERASEBKGND, hdc, 0) != 0 ? FALSE : TRUE;
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps != nullptr && ps->hdc != 0) ReleaseDC(hwnd, ps->hdc);
}

// Looks the window up once for all cases; a handle without a window gets 0 for every message.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      w->title = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      if (CaptionHeight(w->style) > 0) PaintNonClient(*w);
      return TRUE;
    case WM_GETTEXT: {
      // A size of zero must leave here, because the subtraction below would wrap around to a huge
      // limit.
      if (lParam == 0 || wParam == 0) return 0;
      auto* buffer = reinterpret_cast<char*>(lParam);
      // One byte is held back for the terminator: a buffer of 10 gives a limit of 9.
      const std::size_t n = platform::FitCharacters(w->title, static_cast<std::size_t>(wParam) - 1).size();
      std::memcpy(buffer, w->title.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->title.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // An empty paint still matters: BeginPaint has the frame and background drawn and clears the
      // update rectangle, so the window stops asking for WM_PAINT.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls->wc.hbrBackground;
      if (brush == 0) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(static_cast<HDC>(wParam), &rc, brush);
      return 1;
    }
    case WM_NCPAINT: PaintNonClient(*w); return 0;
    case WM_NCACTIVATE:
      // Set before painting, since PaintNonClient picks the border and caption colours from it.
      w->ncActive = wParam != 0;
      PaintNonClient(*w);
      return TRUE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    case WM_SETCURSOR: {
      if (w->parent != nullptr && (w->style & WS_CHILD) != 0) {
        // The parent is asked first, and a nonzero answer means that it has set the cursor and the
        // child must leave it alone.
        if (SendMessage(w->parent->hwnd, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
      }
      // The low word holds the hit-test code. In the client area a class without a cursor leaves
      // the current one as it is; elsewhere the arrow is set.
      if (static_cast<std::int16_t>(LOWORD(lParam)) == HTCLIENT) {
        if (w->cls->wc.hCursor != 0) {
          SetCursor(w->cls->wc.hCursor);
          return TRUE;
        }
        return FALSE;
      }
      SetCursor(LoadCursor(0, IDC_ARROW));
      return FALSE;
    }
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_MOUSEWHEEL:
      // A window that does not scroll hands the wheel to the one around it.
      if (w->parent != nullptr && (w->style & WS_CHILD) != 0)
        return SendMessage(w->parent->hwnd, message, wParam, lParam);
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they are masked off before comparing: 0xF063
      // counts as 0xF060, SC_CLOSE.
      switch (wParam & 0xFFF0) {
        // Goes by way of WM_CLOSE, so that the window's procedure can ask or refuse before
        // anything is destroyed.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_KEYMENU: OpenSystemMenu(hwnd); return 0;
        default: return 0;
      }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) OpenSystemMenu(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, by way of its system command;
      // Alt+Space drops its system menu.
      if ((wParam == VK_F4 || wParam == VK_SPACE) && (static_cast<std::uint32_t>(lParam) & (1u << 29)) != 0) {
        // The key may arrive at a child, but the command is meant for the top-level window. It is
        // posted, so the window is not closed while this key message is still being handled.
        Window* top = TopLevelOf(w);
        PostMessage(top->hwnd, WM_SYSCOMMAND, wParam == VK_F4 ? SC_CLOSE : SC_KEYMENU, 0);
      }
      return 0;
    case WM_NCHITTEST: {
      // Screen coordinates are signed 16-bit halves: 0xFFFF is -1, a point just left of or above
      // the screen's origin.
      POINT p{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
      POINT o = WindowOrigin(*w);
      if (!Rect{o.x, o.y, o.x + w->rect.width(), o.y + w->rect.height()}.contains(p.x, p.y)) return HTNOWHERE;
      Rect client = Offset(ClientRectInWindow(*w), o.x, o.y);
      if (client.contains(p.x, p.y)) return HTCLIENT;
      // Tested before the caption bar, so that the box wins where the two overlap.
      if (Offset(SystemBoxInWindow(*w), o.x, o.y).contains(p.x, p.y)) return HTSYSMENU;
      return Offset(CaptionBarInWindow(*w), o.x, o.y).contains(p.x, p.y) ? HTCAPTION : HTBORDER;
    }
    default: return 0;
  }
}
