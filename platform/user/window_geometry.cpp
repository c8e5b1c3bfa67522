// Where windows are: moving and sizing, window and client rectangles, the
// conversion between client and screen coordinates, the window under a point,
// and the drawing target the GDI side gets for a window.
#include <algorithm>

#include "platform/gdi/draw_target.h"
#include "platform/user/state.h"

namespace platform::user {

// Places windows on the screen and finds them there. A child's rectangle is relative to its
// parent's client area and a top-level window's to the screen, so WindowOrigin adds up the chain
// of parents, and the conversions, hit tests and drawing targets build on it. With a parent at
// (100,50) whose client area starts at (4,24), a child at (10,5) has its origin at (114,79).
// MoveWindow is where the rectangle changes, and SetWindowPos goes through it. Results for callers
// are narrowed to 16 bits.
POINT WindowOrigin(const Window& w) {
  if (w.parent == nullptr) return {static_cast<std::int16_t>(w.rect.left), static_cast<std::int16_t>(w.rect.top)};
  POINT p = WindowOrigin(*w.parent);
  Rect client = ClientRectInWindow(*w.parent);
  return {static_cast<std::int16_t>(p.x + client.left + w.rect.left),
          static_cast<std::int16_t>(p.y + client.top + w.rect.top)};
}

}  // namespace platform::user

using namespace platform::user;
using platform::Intersect;
using platform::Offset;
using platform::Rect;

namespace platform::internal {

bool ResolveDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget& out) {
  Window* w = Find(hwnd);
  if (w == nullptr) return false;
  // Children draw on the surface of their top-level window, so origin and clip are worked out
  // relative to that window's corner, not to the screen.
  Window* top = TopLevelOf(w);
  POINT topOrigin = WindowOrigin(*top);
  POINT origin = WindowOrigin(*w);
  int ox = origin.x - topOrigin.x;
  int oy = origin.y - topOrigin.y;
  Rect area = wholeWindow ? Rect{0, 0, w->rect.width(), w->rect.height()} : ClientRectInWindow(*w);
  Rect clip = Offset(area, ox, oy);
  // Each ancestor's client area cuts the clip down further, so a child can't draw over a frame or
  // outside any window that holds it.
  for (Window* p = w->parent; p != nullptr; p = p->parent) {
    POINT po = WindowOrigin(*p);
    clip = Intersect(clip, Offset(ClientRectInWindow(*p), po.x - topOrigin.x, po.y - topOrigin.y));
  }
  // A hidden window still resolves, but with an empty clip: the caller gets true and its drawing
  // has no effect.
  if (!IsShown(*w)) clip = {};
  out.surface = top->surface.get();
  out.originX = ox + (wholeWindow ? 0 : ClientRectInWindow(*w).left);
  out.originY = oy + (wholeWindow ? 0 : ClientRectInWindow(*w).top);
  out.clip = top->surface ? Intersect(clip, top->surface->bounds()) : Rect{};
  return true;
}

}  // namespace platform::internal

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  width = std::max(0, width);
  height = std::max(0, height);
  bool sized = width != w->rect.width() || height != w->rect.height();
  bool moved = x != w->rect.left || y != w->rect.top;
  // The whole parent is invalidated, which covers both the place the child leaves and the one it
  // takes.
  if (w->parent != nullptr && (moved || sized)) InvalidateWholeWindow(*w->parent, true);
  w->rect = {x, y, x + width, y + height};
  if (sized && w->surface) w->surface->Resize(width, height, 0);
  // A top-level window that only moves keeps its picture, so its surface is just marked dirty
  // below; a moved child has to be painted again at its new place on the shared surface.
  if ((sized || (moved && w->parent != nullptr)) && repaint != 0) InvalidateWholeWindow(*w, true);
  if (moved && w->parent == nullptr && w->surface) w->surface->MarkDirty(w->surface->bounds());
  Rect client = ClientRectInWindow(*w);
  if (sized) Call(w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
  // The WM_SIZE handler may have destroyed the window, hence the new look-up before WM_MOVE, which
  // carries the client area's corner and not the window's.
  if (moved && Find(hwnd) != nullptr)
    Call(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x + client.left), static_cast<WORD>(y + client.top)));
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if ((flags & SWP_NOZORDER) == 0 && w->parent == nullptr) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter != HWND_BOTTOM) PutOnTop(w);
  }
  // A part that the flags hold back is filled in from the current rectangle, so MoveWindow sees no
  // change in it and sends no message for it.
  int nx = (flags & SWP_NOMOVE) != 0 ? w->rect.left : x;
  int ny = (flags & SWP_NOMOVE) != 0 ? w->rect.top : y;
  int nw = (flags & SWP_NOSIZE) != 0 ? w->rect.width() : cx;
  int nh = (flags & SWP_NOSIZE) != 0 ? w->rect.height() : cy;
  MoveWindow(hwnd, nx, ny, nw, nh, (flags & SWP_NOREDRAW) == 0 ? TRUE : FALSE);
  // SW_SHOWNA makes ShowWindow leave out the activation.
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

namespace {
// The casts wrap around beyond the 16-bit range: 40000 becomes -25536.
RECT ToRECT(const Rect& r) {
  return {static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.right),
          static_cast<std::int16_t>(r.bottom)};
}
}  // namespace

void GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (w == nullptr || rect == nullptr) return;
  POINT o = WindowOrigin(*w);
  *rect = ToRECT({o.x, o.y, o.x + w->rect.width(), o.y + w->rect.height()});
}

void GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (w == nullptr || rect == nullptr) return;
  Rect c = ClientRectInWindow(*w);
  *rect = ToRECT({0, 0, c.width(), c.height()});
}

void ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = Find(hwnd);
  if (w == nullptr || p == nullptr) return;
  POINT o = WindowOrigin(*w);
  Rect c = ClientRectInWindow(*w);
  p->x = static_cast<std::int16_t>(p->x + o.x + c.left);
  p->y = static_cast<std::int16_t>(p->y + o.y + c.top);
}

// The inverse of ClientToScreen: it takes away the same origin and client offset.
void ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = Find(hwnd);
  if (w == nullptr || p == nullptr) return;
  POINT o = WindowOrigin(*w);
  Rect c = ClientRectInWindow(*w);
  p->x = static_cast<std::int16_t>(p->x - o.x - c.left);
  p->y = static_cast<std::int16_t>(p->y - o.y - c.top);
}

// Children are tried from the end of the list, the top of the z-order, so the first hit is the one
// in front. With below given, the search starts just behind that child; if it isn't among the
// children, w itself is the result.
Window* platform::user::DeepestChildAt(Window* w, int sx, int sy, const Window* below) {
  auto it = w->children.rbegin();
  if (below != nullptr) {
    while (it != w->children.rend() && it->get() != below) ++it;
    if (it != w->children.rend()) ++it;
  }
  for (; it != w->children.rend(); ++it) {
    Window* c = it->get();
    if (c->destroyed || (c->style & WS_VISIBLE) == 0) continue;
    POINT o = WindowOrigin(*c);
    if (!Rect{o.x, o.y, o.x + c->rect.width(), o.y + c->rect.height()}.contains(sx, sy)) continue;
    // A disabled child doesn't take the point, and neither do the siblings behind it: it goes to
    // the parent.
    if ((c->style & WS_DISABLED) != 0) return w;
    return DeepestChildAt(c, sx, sy);
  }
  return w;
}

HWND WindowFromPoint(POINT p) {
  for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it) {
    Window* w = it->get();
    if (w->destroyed || (w->style & WS_VISIBLE) == 0 || !w->rect.contains(p.x, p.y)) continue;
    POINT o = WindowOrigin(*w);
    Rect client = Offset(ClientRectInWindow(*w), o.x, o.y);
    // A point on the frame belongs to the window itself; children are searched only inside the
    // client area.
    if (!client.contains(p.x, p.y)) return w->hwnd;
    return DeepestChildAt(w, p.x, p.y)->hwnd;
  }
  return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* w = Find(parent);
  if (w == nullptr) return 0;
  Rect c = ClientRectInWindow(*w);
  if (!Rect{0, 0, c.width(), c.height()}.contains(clientPoint.x, clientPoint.y)) return 0;
  // Only direct children are looked at, hidden and disabled ones included. Their rectangles are
  // already in the parent's client coordinates, so the point needs no conversion.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* k = it->get();
    if (!k->destroyed && k->rect.contains(clientPoint.x, clientPoint.y)) return k->hwnd;
  }
  return parent;
}
