// Creating and destroying windows, and calling their procedures: a window
// destroyed while one of its handlers runs is freed after that handler returns.
#include <algorithm>

#include "platform/base/faults.h"
#include "platform/user/state.h"
#include "platform/user/window_tables.h"

namespace platform::user {

namespace {

// Creates windows, runs their procedures and takes them down again. Call counts how deep each
// window is in its own handlers; DestroyWindow unlinks a window with its subtree into the
// graveyard, and SweepGraveyard frees what is not busy, where one running handler in a child keeps
// the whole subtree. A Window pointer may therefore be dead once Call returns, so code that goes
// on must first find the handle again. During creation the handle is registered and the window
// linked before the first message, so handlers can already use it.
bool Busy(const Window& w) {
  if (w.callDepth > 0) return true;
  return std::any_of(w.children.begin(), w.children.end(), [](const auto& c) { return Busy(*c); });
}

// Handles go up in steps of 2 and start over at 0x0100 after 0xFF00; those still in use are
// skipped. A handle can thus come back later for another window.
HWND NewHandle() {
  State& s = S();
  for (;;) {
    HWND h = s.nextHandle;
    s.nextHandle = static_cast<HWND>(s.nextHandle >= 0xFF00 ? 0x0100 : s.nextHandle + 2);
    if (s.handles.find(h) == s.handles.end()) return h;
  }
}

}  // namespace

LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (w == nullptr || w->destroyed || w->proc == nullptr) return 0;
  State& s = S();
  ++w->callDepth;
  ++s.sendDepth;
  LRESULT r = w->proc(w->hwnd, message, wParam, lParam);
  --s.sendDepth;
  --w->callDepth;
  // Only the outermost call on a window sweeps; a nested one would leave a caller further up with
  // a freed w. The depth is read before the sweep, which may free w.
  if (!s.graveyard.empty() && w->callDepth == 0) SweepGraveyard();
  return r;
}

void SweepGraveyard() {
  auto& g = S().graveyard;
  g.erase(std::remove_if(g.begin(), g.end(), [](const auto& w) { return !Busy(*w); }), g.end());
}

}  // namespace platform::user

using namespace platform::user;
using platform::Rect;
using platform::Surface;

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  H();  // the host sees the window system before the first window
  if (platform::internal::FaultAt(platform::internal::Fault::CreateWindow) != 0 || className == nullptr) return 0;
  std::shared_ptr<WindowClass> cls = FindClass(className);
  if (!cls) return 0;
  Window* parentWindow = nullptr;
  HWND owner = 0;
  // A child needs a live parent. For other windows the parent argument only names an owner, which
  // is raised to its top-level window; an unknown handle there means no owner.
  if ((style & WS_CHILD) != 0) {
    parentWindow = Find(parent);
    if (parentWindow == nullptr) return 0;
  } else if (parent != 0) {
    Window* o = Find(parent);
    if (o != nullptr) owner = TopLevelOf(o)->hwnd;
  }
  if (static_cast<std::int16_t>(x) == CW_USEDEFAULT) {
    x = 16;
    y = 16;
  }
  // A default width sets the height too, to three quarters of the screen: 640 by 480 gives 480 by
  // 360.
  if (static_cast<std::int16_t>(width) == CW_USEDEFAULT) {
    SIZE screen = H().ScreenSize();
    width = screen.cx * 3 / 4;
    height = screen.cy * 3 / 4;
  }
  width = std::max(0, width);
  height = std::max(0, height);

  auto window = std::make_unique<Window>();
  Window* w = window.get();
  w->hwnd = NewHandle();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // The window starts hidden whatever the style says; ShowWindow at the end sets the bit, so that
  // WM_SHOWWINDOW is sent and the window activated.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->title = title != nullptr ? title : "";
  w->instance = instance;
  w->id = (style & WS_CHILD) != 0 ? static_cast<WORD>(menuOrId) : 0;
  w->parent = parentWindow;
  w->owner = owner;
  w->rect = {x, y, x + width, y + height};
  w->extra.assign(static_cast<std::size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
  w->creating = true;
  // Only top-level windows own a surface; children draw on theirs.
  if (parentWindow == nullptr) w->surface = std::make_unique<Surface>(width, height, 0);
  HWND h = w->hwnd;
  S().handles[h] = w;
  // Ownership moves into the parent's list or the top-level list; w stays valid because the Window
  // itself doesn't move.
  if (parentWindow != nullptr) {
    parentWindow->children.push_back(std::move(window));
  } else {
    S().topLevels.push_back(std::move(window));
    PutOnTop(w);
  }

  // This lives on the stack, so a handler may use the pointer only while WM_NCCREATE or WM_CREATE
  // runs. The style in it still has WS_VISIBLE if the caller asked for it.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = static_cast<std::int16_t>(width);
  cs.cy = static_cast<std::int16_t>(height);
  cs.x = static_cast<std::int16_t>(x);
  cs.y = static_cast<std::int16_t>(y);
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  auto lp = reinterpret_cast<LPARAM>(&cs);
  // WM_NCCREATE refuses with 0, WM_CREATE with -1. If the handler has already destroyed the
  // window, DestroyWindow finds nothing and returns FALSE.
  if (Call(w, WM_NCCREATE, 0, lp) == 0 || Find(h) == nullptr) {
    DestroyWindow(h);
    return 0;
  }
  if (Call(w, WM_CREATE, 0, lp) == -1 || Find(h) == nullptr) {
    DestroyWindow(h);
    return 0;
  }
  w->creating = false;
  Rect client = ClientRectInWindow(*w);
  Call(w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
  if (Find(h) == nullptr) return 0;
  Call(w, WM_MOVE, 0,
       MAKELPARAM(static_cast<WORD>(w->rect.left + client.left), static_cast<WORD>(w->rect.top + client.top)));
  if (Find(h) == nullptr) return 0;
  if ((style & WS_VISIBLE) != 0) ShowWindow(h, SW_SHOW);
  return Find(h) != nullptr ? h : 0;
}

namespace {
// The parent hears WM_DESTROY before its children. Their handles are copied first and each is
// looked up again, since a handler may destroy siblings or change the list.
void SendDestroy(Window* w) {
  Call(w, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  for (auto& c : w->children) kids.push_back(c->hwnd);
  for (HWND k : kids) {
    auto it = S().handles.find(k);
    if (it != S().handles.end() && !it->second->destroyed) SendDestroy(it->second);
  }
}
}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  auto& dying = S().dying;
  // A handler that destroys its own window again during the teardown lands here, and the outer
  // call finishes the work.
  if (std::find(dying.begin(), dying.end(), hwnd) != dying.end()) return TRUE;
  dying.push_back(hwnd);

  // Owned windows go first, as the platform does.
  if (w->parent == nullptr) {
    // Collected first, because each DestroyWindow changes the top-level list.
    std::vector<HWND> owned;
    for (auto& o : S().topLevels)
      if (o->owner == hwnd && !o->destroyed) owned.push_back(o->hwnd);
    for (HWND o : owned) DestroyWindow(o);
  }
  if ((w->style & WS_VISIBLE) != 0) {
    w->style &= ~WS_VISIBLE;
    if (w->parent != nullptr) InvalidateWholeWindow(*w->parent, true);
  }
  std::vector<Window*> subtree;
  CollectSubtree(w, subtree);
  for (Window* d : subtree) ForgetWindow(d->hwnd);

  SendDestroy(w);

  // Collected anew, as the WM_DESTROY handlers may have destroyed some of the children.
  subtree.clear();
  CollectSubtree(w, subtree);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Call(*it, WM_NCDESTROY, 0, 0);

  State& s = S();
  // Handles stay valid until the last message has been sent. Timers and queued messages go with
  // them, or they could reach a later window that gets the same handle.
  for (Window* d : subtree) {
    d->destroyed = true;
    s.handles.erase(d->hwnd);
    std::erase_if(s.timers, [d](const Timer& t) { return t.hwnd == d->hwnd; });
    std::erase_if(s.queue, [d](const MSG& m) { return m.hwnd == d->hwnd; });
    platform::internal::ForgetWindowInTables(d->hwnd);
  }
  std::erase(dying, hwnd);
  auto owned = Unlink(w);
  if (owned) {
    s.graveyard.push_back(std::move(owned));
    // Frees the window at once unless one of its handlers is still running; then the sweep in Call
    // does it.
    SweepGraveyard();
  }
  return TRUE;
}
