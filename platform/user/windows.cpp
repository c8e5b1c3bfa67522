// Window classes and the window tree: creation, destruction, geometry, the
// window words, texts, and what the hosts and the GDI side see of it.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/internal/draw_target.h"
#include "platform/internal/reset.h"
#include "platform/testing.h"
#include "platform/controls/windows/control_classes.h"
#include "platform/user/remote_windows.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

// Runs the life of a window from class registration to freeing, and answers the hosts' and drawing
// code's questions about it. All of it shares the one State from S(): class table, handle map,
// owning window lists, timers, queue and graveyard. Window procedures are entered through Call,
// which counts the depth, and any such call may destroy the window, so code that goes on
// afterwards looks its handle up again with Find. DestroyWindow moves a window to the graveyard,
// and SweepGraveyard frees it once no procedure in its subtree is running. Geometry is worked out
// on demand from each window's rect, which is relative to its parent's client area.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class View final : public WindowSystemView {
 public:
  // Lists the windows from the bottom of the z-order to the top. The surface pointers are borrowed
  // from the windows, so a view must not outlive them.
  void TopLevels(std::vector<TopLevelView>& out) const override {
    out.clear();
    SIZE screen = H().ScreenSize();
    for (const auto& w : S().topLevels) {
      if (w->destroyed) continue;
      TopLevelView v;
      v.hwnd = w->hwnd;
      v.surface = w->surface.get();
      v.x = w->rect.left;
      v.y = w->rect.top;
      v.visible = (w->style & WS_VISIBLE) != 0;
      // Only the window's own bit is reported; one that stays on top through its owner has false
      // here.
      v.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
      // True for a bare popup that reaches every screen edge: on a 640 by 480 screen, {0, 0, 640,
      // 480} qualifies, and so does a larger one, but a frame or a caption rules it out.
      v.popupCoversScreen = (w->style & WS_POPUP) != 0 && FrameWidth(w->style, w->exStyle) == 0 &&
                            CaptionHeight(w->style) == 0 && w->rect.left <= 0 && w->rect.top <= 0 &&
                            w->rect.right >= screen.cx && w->rect.bottom >= screen.cy;
      v.client = ClientRectInWindow(*w);
      v.owner = w->owner;
      v.title = w->title;
      out.push_back(v);
    }
  }
};

View& TheView() {
  static View view;
  return view;
}

// Looks through the whole subtree, because freeing a window frees its children too, and one of
// their procedures may still be on the stack.
bool Busy(const Window& w) {
  if (w.callDepth > 0) return true;
  return std::any_of(w.children.begin(), w.children.end(), [](const auto& c) { return Busy(*c); });
}

void CollectSubtree(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (auto& c : w->children) CollectSubtree(c.get(), out);
}

// The caller receives ownership; a result that is not kept frees the window with its subtree.
std::unique_ptr<Window> Unlink(Window* w) {
  auto& list = w->parent != nullptr ? w->parent->children : S().topLevels;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == w) {
      std::unique_ptr<Window> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

HWND NewHandle() {
  State& s = S();
  for (;;) {
    HWND h = s.nextHandle;
    // Handles go up by 2. After 0xFF00 the count starts again at 0x0100, which is why the map is
    // asked whether an older window still holds the number.
    s.nextHandle = static_cast<HWND>(s.nextHandle >= 0xFF00 ? 0x0100 : s.nextHandle + 2);
    if (s.handles.find(h) == s.handles.end()) return h;
  }
}

// An owned window counts as topmost when an owner up its chain is. SetWindowWord can set any
// owner, even one that closes a ring, so the walk stops after 64 steps.
bool IsTopmostBand(const Window* w) {
  for (int guard = 0; w != nullptr && guard < 64; ++guard) {
    if ((w->exStyle & WS_EX_TOPMOST) != 0) return true;
    w = Find(w->owner);
  }
  return false;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

namespace {
// The host the view was handed to; a reset hands it over again, as a test
// may have put in a new host.
const Host* g_attachedTo = nullptr;
}  // namespace

Host& H() {
  const Host*& attachedTo = g_attachedTo;
  Host& host = CurrentHost();
  if (attachedTo != &host) {
    // Noted before Attach, so that a host calling back into H() from there does not get attached a
    // second time.
    attachedTo = &host;
    host.Attach(&TheView());
    S().knownScreen = host.ScreenSize();
  }
  return host;
}

// Handles should be looked up again through here after any message, since a stored Window pointer
// may be dead by then.
Window* Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = S().handles.find(hwnd);
  if (it == S().handles.end() || it->second->destroyed) return nullptr;
  return it->second;
}

Window* TopLevelOf(Window* w) {
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w;
}

int FrameWidth(DWORD style, DWORD exStyle) {
  // The order decides: a thick frame wins over the dialog frame, and that over the plain border.
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a window with a full caption fails the
  // WS_DLGFRAME comparison and gets the border width.
  if ((style & WS_THICKFRAME) != 0) return GetSystemMetrics(SM_CXFRAME);
  if ((exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME)
    return GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & WS_BORDER) != 0) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(DWORD style) {
  // Both caption bits are needed. One border is taken off the metric: 20 with a border of 1 gives
  // 19.
  return (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0;
}

Rect ClientRectInWindow(const Window& w) {
  int f = FrameWidth(w.style, w.exStyle);
  int c = CaptionHeight(w.style);
  // In coordinates of the window's own top left corner. A 200 by 100 window with frame 4 and
  // caption 19 gives {4, 23, 196, 96}, a client area of 192 by 73.
  Rect r{f, f + c, w.rect.width() - f, w.rect.height() - f};
  // A window smaller than its frame gets an empty client area, not a negative one: 6 wide with
  // frame 4 gives left 4 and right 2, which becomes 4.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Screen position of the window's outer corner, found by climbing to the top-level window and
// adding each parent's client offset on the way back. A child at (10, 10) in a window at (100, 50)
// with frame 4 and caption 19 is at (114, 83).
POINT WindowOrigin(const Window& w) {
  if (w.parent == nullptr) return {static_cast<std::int16_t>(w.rect.left), static_cast<std::int16_t>(w.rect.top)};
  POINT p = WindowOrigin(*w.parent);
  Rect client = ClientRectInWindow(*w.parent);
  return {static_cast<std::int16_t>(p.x + client.left + w.rect.left),
          static_cast<std::int16_t>(p.y + client.top + w.rect.top)};
}

bool IsShown(const Window& w) {
  // One hidden ancestor is enough to hide the window, whatever its own style says.
  for (const Window* p = &w; p != nullptr; p = p->parent)
    if ((p->style & WS_VISIBLE) == 0) return false;
  return true;
}

LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (w == nullptr || w->destroyed || w->proc == nullptr) return 0;
  State& s = S();
  // The count keeps the window's memory in place while its procedure runs, even if the procedure
  // destroys the window.
  ++w->callDepth;
  ++s.sendDepth;
  LRESULT r = w->proc(w->hwnd, message, wParam, lParam);
  --s.sendDepth;
  --w->callDepth;
  // The sweep may free `w` itself, so nothing may touch it after this line; the result is already
  // in `r`.
  if (!s.graveyard.empty() && w->callDepth == 0) SweepGraveyard();
  return r;
}

void SweepGraveyard() {
  auto& g = S().graveyard;
  // Erasing an entry frees that window and its subtree. Busy ones stay for a later sweep, started
  // by the Call that brings a window's depth back to 0.
  g.erase(std::remove_if(g.begin(), g.end(), [](const auto& w) { return !Busy(*w); }), g.end());
}

// Only marks the subtree for painting; no message is sent from here. The update area is in client
// coordinates, so it starts at 0, 0.
void InvalidateWholeWindow(Window& w, bool erase) {
  Rect client = ClientRectInWindow(w);
  w.update = {0, 0, client.width(), client.height()};
  // Only ever set here: a call without `erase` leaves an earlier request standing.
  if (erase) w.eraseNeeded = true;
  w.ncPaintNeeded = true;
  for (auto& c : w.children) InvalidateWholeWindow(*c, erase);
}

// Does nothing for children, whose list keeps creation order.
void PutOnTop(Window* w) {
  if (w == nullptr || w->parent != nullptr) return;
  auto owned = Unlink(w);
  if (!owned) return;
  auto& list = S().topLevels;
  auto pos = list.end();
  if (!IsTopmostBand(w)) {
    // The slot just below the first topmost window, or the end when there is none: raising A in A,
    // B, T with T topmost gives B, A, T.
    pos = std::find_if(list.begin(), list.end(), [](const auto& o) { return IsTopmostBand(o.get()); });
  }
  list.insert(pos, std::move(owned));
  // Owned windows stay above their owner.
  std::vector<Window*> ownedWindows;
  // Gathered before any is raised, as the recursive calls move entries of this list.
  for (auto& o : list)
    if (o->owner == w->hwnd && o.get() != w) ownedWindows.push_back(o.get());
  for (Window* o : ownedWindows) PutOnTop(o);
}

}  // namespace platform::user

using namespace platform::user;
using platform::Offset;
using platform::Rect;
using platform::Surface;
using platform::Intersect;
using platform::Union;

namespace platform::internal {

void ResetUser() {
  S() = State{};
  platform::internal::ResetRemoteWindows();
  // Makes the next H() hand the view over and read the screen size again, even for the same host.
  g_attachedTo = nullptr;
  // A fresh start shows the pointer again.
  CurrentHost().SetCursorVisible(true);
}

bool ResolveDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget& out) {
  Window* w = Find(hwnd);
  if (w == nullptr) return false;
  Window* top = TopLevelOf(w);
  POINT topOrigin = WindowOrigin(*top);
  POINT origin = WindowOrigin(*w);
  // Drawing goes to the top-level window's surface, so positions are taken relative to its outer
  // corner: with the window at (100, 50) and the child at (114, 83), the child starts at (14, 33).
  int ox = origin.x - topOrigin.x;
  int oy = origin.y - topOrigin.y;
  Rect area = wholeWindow ? Rect{0, 0, w->rect.width(), w->rect.height()} : ClientRectInWindow(*w);
  Rect clip = Offset(area, ox, oy);
  // Each ancestor's client area trims the clip, so a child cannot paint over its parent's frame or
  // outside it.
  for (Window* p = w->parent; p != nullptr; p = p->parent) {
    POINT po = WindowOrigin(*p);
    clip = Intersect(clip, Offset(ClientRectInWindow(*p), po.x - topOrigin.x, po.y - topOrigin.y));
  }
  // A hidden window still resolves, but with an empty clip, so the call succeeds and nothing is
  // drawn.
  if (!IsShown(*w)) clip = {};
  out.surface = top->surface.get();
  out.originX = ox + (wholeWindow ? 0 : ClientRectInWindow(*w).left);
  out.originY = oy + (wholeWindow ? 0 : ClientRectInWindow(*w).top);
  out.clip = top->surface ? Intersect(clip, top->surface->bounds()) : Rect{};
  return true;
}

}  // namespace platform::internal

// ---- Classes ----------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  if (platform::testing::TestSeams().failRegisterClass) return 0;
  std::string key = Upper(wc->lpszClassName);
  // Names are compared in upper case, and a name already taken is refused, leaving the first class
  // untouched.
  if (S().classes.count(key) != 0) return 0;
  auto cls = std::make_shared<WindowClass>();
  // The struct is copied first and its string pointers are then turned to the class's own copies,
  // because the caller's strings may not last. A menu given as an integer resource has no text to
  // copy and is kept as it is.
  cls->wc = *wc;
  cls->name = wc->lpszClassName;
  if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpszMenuName = cls->menuName.empty() ? wc->lpszMenuName : cls->menuName.c_str();
  cls->classExtra.assign(static_cast<std::size_t>(std::max(0, wc->cbClsExtra)), 0);
  S().classes[key] = cls;
  // Atoms of the platform's class table live from 0xC000 up.
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  if (className == nullptr) return FALSE;
  return S().classes.erase(Upper(className)) != 0 ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  if (className == nullptr) return FALSE;
  auto it = S().classes.find(Upper(className));
  if (it == S().classes.end()) return FALSE;
  // The name pointers in the copy point into the class's record and last no longer than it does. A
  // null `out` simply asks whether the class exists.
  if (out != nullptr) *out = it->second->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (w == nullptr || buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator: a buffer of 4 gets "BUT" from "BUTTON" and the result is
  // 3.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// ---- Creation and destruction --------------------------------------------------

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  H();  // the host sees the window system before the first window
  if (platform::testing::TestSeams().failCreateWindow || className == nullptr) return 0;
  auto it = S().classes.find(Upper(className));
  if (it == S().classes.end() && platform::controls::IsControlClassName(className)) {
    // The standard controls register themselves on their first use.
    platform::controls::RegisterControlClasses();
    it = S().classes.find(Upper(className));
  }
  if (it == S().classes.end()) return 0;
  Window* parentWindow = nullptr;
  HWND owner = 0;
  if ((style & WS_CHILD) != 0) {
    parentWindow = Find(parent);
    // A child needs a live parent, whereas a top-level window with an unknown `parent` is made
    // without an owner.
    if (parentWindow == nullptr) return 0;
  } else if (parent != 0) {
    Window* o = Find(parent);
    // The owner is always a top-level window, even when the caller names a child.
    if (o != nullptr) owner = TopLevelOf(o)->hwnd;
  }
  // The cast makes 32768 and -32768 the same value. A default x replaces y as well, and a default
  // width replaces the height.
  if (static_cast<std::int16_t>(x) == CW_USEDEFAULT) {
    x = 16;
    y = 16;
  }
  if (static_cast<std::int16_t>(width) == CW_USEDEFAULT) {
    SIZE screen = H().ScreenSize();
    // Three quarters of the screen: 640 by 480 gives 480 by 360.
    width = screen.cx * 3 / 4;
    height = screen.cy * 3 / 4;
  }
  width = std::max(0, width);
  height = std::max(0, height);

  auto window = std::make_unique<Window>();
  Window* w = window.get();
  w->hwnd = NewHandle();
  w->cls = it->second;
  w->proc = it->second->wc.lpfnWndProc;
  // Held back until creation has succeeded; ShowWindow at the end then finds a hidden window and
  // goes through all its steps.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->title = title != nullptr ? title : "";
  w->instance = instance;
  // The one argument is an id for a child and a menu for any other window, whose id stays 0.
  w->id = (style & WS_CHILD) != 0 ? static_cast<WORD>(menuOrId) : 0;
  w->parent = parentWindow;
  w->owner = owner;
  w->rect = {x, y, x + width, y + height};
  w->extra.assign(static_cast<std::size_t>(std::max(0, it->second->wc.cbWndExtra)), 0);
  w->creating = true;
  // Only top-level windows have a surface; children draw into theirs through ResolveDrawTarget.
  if (parentWindow == nullptr) w->surface = std::make_unique<Surface>(width, height, 0);
  HWND h = w->hwnd;
  // Entered before the first message, so the procedure can already use its handle in WM_NCCREATE.
  S().handles[h] = w;
  if (parentWindow != nullptr) {
    parentWindow->children.push_back(std::move(window));
  } else {
    S().topLevels.push_back(std::move(window));
    // The push puts it at the very end; this moves it below the topmost windows if it is not one
    // of them.
    PutOnTop(w);
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = static_cast<std::int16_t>(width);
  cs.cy = static_cast<std::int16_t>(height);
  cs.x = static_cast<std::int16_t>(x);
  cs.y = static_cast<std::int16_t>(y);
  // The style as asked for, WS_VISIBLE included, unlike the one stored in the window so far.
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  auto lp = reinterpret_cast<LPARAM>(&cs);
  // The procedure refuses the window with 0 here and with -1 for WM_CREATE. It may also have
  // destroyed it itself, and then DestroyWindow finds no handle and does nothing.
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
  // Carries the corner of the client area, not of the window: at (100, 50) with frame 4 and
  // caption 19 it is (104, 73).
  Call(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left + client.left),
                                 static_cast<WORD>(w->rect.top + client.top)));
  if (Find(h) == nullptr) return 0;
  if ((style & WS_VISIBLE) != 0) ShowWindow(h, SW_SHOW);
  return Find(h) != nullptr ? h : 0;
}

namespace {
void SendDestroy(Window* w) {
  Call(w, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  // Handles are copied, not pointers, because a child's procedure may destroy its siblings; each
  // is looked up again before its turn.
  for (auto& c : w->children) kids.push_back(c->hwnd);
  for (HWND k : kids) {
    auto it = S().handles.find(k);
    if (it != S().handles.end() && !it->second->destroyed) SendDestroy(it->second);
  }
}

// Windows that DestroyWindow is working on: they stay valid for the messages
// of their destruction, but a second DestroyWindow of them does nothing.
std::vector<HWND>& Dying() {
  static std::vector<HWND> dying;
  return dying;
}
}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  auto& dying = Dying();
  // Reached when a procedure calls DestroyWindow again while handling the messages below; without
  // it the destruction would start over.
  if (std::find(dying.begin(), dying.end(), hwnd) != dying.end()) return TRUE;
  dying.push_back(hwnd);

  // Owned windows go first, as the platform does.
  if (w->parent == nullptr) {
    // A list of handles, since each recursive call removes entries from the top-level list, and a
    // window may be gone before its turn.
    std::vector<HWND> owned;
    for (auto& o : S().topLevels)
      if (o->owner == hwnd && !o->destroyed) owned.push_back(o->hwnd);
    for (HWND o : owned) DestroyWindow(o);
  }
  if ((w->style & WS_VISIBLE) != 0) {
    // Cleared directly, so no WM_SHOWWINDOW is sent; the parent is repainted where the child was.
    w->style &= ~WS_VISIBLE;
    if (w->parent != nullptr) InvalidateWholeWindow(*w->parent, true);
  }
  std::vector<Window*> subtree;
  CollectSubtree(w, subtree);
  for (Window* d : subtree) ForgetWindow(d->hwnd);

  SendDestroy(w);

  subtree.clear();
  // Collected anew, as the WM_DESTROY procedures may have made or destroyed children.
  CollectSubtree(w, subtree);
  // Backwards through a parents-first list, so children get WM_NCDESTROY before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Call(*it, WM_NCDESTROY, 0, 0);

  State& s = S();
  for (Window* d : subtree) {
    d->destroyed = true;
    // From here the handle is unknown to Find. Its timers and queued messages go too, so none is
    // delivered to a later window with the same number.
    s.handles.erase(d->hwnd);
    std::erase_if(s.timers, [d](const Timer& t) { return t.hwnd == d->hwnd; });
    std::erase_if(s.queue, [d](const MSG& m) { return m.hwnd == d->hwnd; });
  }
  std::erase(dying, hwnd);
  auto owned = Unlink(w);
  if (owned) {
    // Not freed at once, since a procedure may be destroying its own window: its call depth is
    // then 1, and the window waits here until that Call returns.
    s.graveyard.push_back(std::move(owned));
    SweepGraveyard();
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr || platform::internal::IsRemoteWindow(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && IsShown(*w) ? TRUE : FALSE;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  // No change, so no WM_ENABLE and no repaint: enabling an enabled window returns 0, disabling a
  // disabled one returns TRUE.
  if ((enable != 0) == (wasDisabled == 0)) return wasDisabled;
  if (enable != 0) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window must not keep the input, so the focus is dropped if it or a window inside
    // it holds it.
    if (S().focus == hwnd || IsChild(hwnd, S().focus)) SetFocus(0);
    if (S().capture == hwnd) ReleaseCapture();
  }
  Call(w, WM_ENABLE, enable != 0 ? 1 : 0, 0);
  if (Find(hwnd) != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || parent == 0) return FALSE;
  for (Window* p = w->parent; p != nullptr; p = p->parent)
    if (p->hwnd == parent) return TRUE;
  return FALSE;
}

// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  bool show = command != SW_HIDE;
  if (show && wasVisible == 0) {
    // Sent while the window is still hidden; the style bit changes only if it survives its
    // procedure.
    Call(w, WM_SHOWWINDOW, 1, 0);
    if (Find(hwnd) == nullptr) return wasVisible;
    w->style |= WS_VISIBLE;
    InvalidateWholeWindow(*w, true);
    // Children and the commands that do not activate are shown where they are, without being
    // raised.
    if (w->parent == nullptr && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
        command != SW_SHOWMINNOACTIVE) {
      PutOnTop(w);
      ActivateWindow(hwnd, false);
    }
  } else if (!show && wasVisible != 0) {
    Call(w, WM_SHOWWINDOW, 0, 0);
    if (Find(hwnd) == nullptr) return wasVisible;
    w->style &= ~WS_VISIBLE;
    // The parent has to paint the area the child covered; a hidden top-level window has no parent
    // to mark.
    if (w->parent != nullptr) InvalidateWholeWindow(*w->parent, true);
    std::vector<Window*> subtree;
    CollectSubtree(w, subtree);
    for (Window* d : subtree) ForgetWindow(d->hwnd);
  } else if (show && w->parent == nullptr && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) {
    ActivateWindow(hwnd, false);
  }
  return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  width = std::max(0, width);
  height = std::max(0, height);
  bool sized = width != w->rect.width() || height != w->rect.height();
  bool moved = x != w->rect.left || y != w->rect.top;
  // Covers both the old and the new place, as the whole parent is marked.
  if (w->parent != nullptr && (moved || sized)) InvalidateWholeWindow(*w->parent, true);
  w->rect = {x, y, x + width, y + height};
  if (sized && w->surface) w->surface->Resize(width, height, 0);
  // A top-level window that only moves keeps its pixels, so just its surface is marked dirty
  // below; a moved child shares its parent's surface and has to paint again.
  if ((sized || (moved && w->parent != nullptr)) && repaint != 0) InvalidateWholeWindow(*w, true);
  if (moved && w->parent == nullptr && w->surface) w->surface->MarkDirty(w->surface->bounds());
  Rect client = ClientRectInWindow(*w);
  if (sized) Call(w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
  // WM_SIZE may have destroyed the window, so the handle is checked before the second message.
  if (moved && Find(hwnd) != nullptr)
    Call(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x + client.left), static_cast<WORD>(y + client.top)));
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if ((flags & SWP_NOZORDER) == 0 && w->parent == nullptr) {
    // The bit is changed before PutOnTop, which reads it to choose the band.
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter != HWND_BOTTOM) PutOnTop(w);
  }
  int nx = (flags & SWP_NOMOVE) != 0 ? w->rect.left : x;
  int ny = (flags & SWP_NOMOVE) != 0 ? w->rect.top : y;
  int nw = (flags & SWP_NOSIZE) != 0 ? w->rect.width() : cx;
  int nh = (flags & SWP_NOSIZE) != 0 ? w->rect.height() : cy;
  // Unchanged values go through too: MoveWindow compares them with the rect and sends WM_SIZE or
  // WM_MOVE only for a real change.
  MoveWindow(hwnd, nx, ny, nw, nh, (flags & SWP_NOREDRAW) == 0 ? TRUE : FALSE);
  // Works by handle from here on, because the messages of the move may have ended the window.
  if ((flags & SWP_SHOWWINDOW) != 0)
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

void BringWindowToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // For a child it is the whole top-level window that comes up.
  Window* top = TopLevelOf(w);
  PutOnTop(top);
  if (top->style & WS_VISIBLE) ActivateWindow(top->hwnd, false);
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  // The owner stands in for the parent of a top-level window; 0 means it has none.
  return w->parent != nullptr ? w->parent->hwnd : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (relation == GW_OWNER) return w->parent == nullptr ? w->owner : 0;
  if (relation == GW_CHILD) {
    // The first child is the top of the z-order; ours keeps creation order,
    // which is also the order dialogs navigate in.
    for (auto& c : w->children)
      if (!c->destroyed) return c->hwnd;
    return 0;
  }
  auto& list = w->parent != nullptr ? w->parent->children : S().topLevels;
  // Leaves out siblings marked destroyed, so the neighbours found below are live ones.
  std::vector<Window*> live;
  for (auto& c : list)
    if (!c->destroyed) live.push_back(c.get());
  if (live.empty()) return 0;
  auto pos = std::find(live.begin(), live.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return live.front()->hwnd;
    case GW_HWNDLAST: return live.back()->hwnd;
    case GW_HWNDNEXT: return (pos == live.end() || pos + 1 == live.end()) ? 0 : (*(pos + 1))->hwnd;
    case GW_HWNDPREV: return (pos == live.end() || pos == live.begin()) ? 0 : (*(pos - 1))->hwnd;
    default: return 0;
  }
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
  std::string key = className != nullptr ? Upper(className) : std::string();
  // Walks from the top of the z-order down and returns the uppermost match. The class is compared
  // without regard to case, the title exactly; null for either accepts any.
  for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it) {
    Window* w = it->get();
    if (w->destroyed) continue;
    if (className != nullptr && Upper(w->cls->name) != key) continue;
    if (title != nullptr && w->title != title) continue;
    return w->hwnd;
  }
  // Not ours: another program of this user may have published it.
  return platform::internal::FindRemoteWindow(className, title);
}

// ---- Geometry ------------------------------------------------------------------

namespace {
RECT ToRECT(const Rect& r) {
  // Coordinates are cut to 16 bits and wrap: 40000 becomes -25536.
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
  // The client offset is added to the window's origin: client point (0, 0) of a window at (100,
  // 50) with frame 4 and caption 19 is screen point (104, 73). ScreenToClient takes the same
  // offsets off again.
  p->x = static_cast<std::int16_t>(p->x + o.x + c.left);
  p->y = static_cast<std::int16_t>(p->y + o.y + c.top);
}

void ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = Find(hwnd);
  if (w == nullptr || p == nullptr) return;
  POINT o = WindowOrigin(*w);
  Rect c = ClientRectInWindow(*w);
  p->x = static_cast<std::int16_t>(p->x - o.x - c.left);
  p->y = static_cast<std::int16_t>(p->y - o.y - c.top);
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return;
  // The reverse of ClientRectInWindow, plus a menu row if asked for: frame 4 and caption 19 turn
  // {0, 0, 192, 73} into {-4, -23, 196, 77}, a window of 200 by 100.
  int f = FrameWidth(style, exStyle);
  int c = CaptionHeight(style) + (menu != 0 ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->left = static_cast<std::int16_t>(rect->left - f);
  rect->top = static_cast<std::int16_t>(rect->top - f - c);
  rect->right = static_cast<std::int16_t>(rect->right + f);
  rect->bottom = static_cast<std::int16_t>(rect->bottom + f);
}

namespace {
Window* DeepestChildAt(Window* w, int sx, int sy) {
  // The last child is tried first, so of two that overlap the later one gets the point.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = it->get();
    if (c->destroyed || (c->style & WS_VISIBLE) == 0) continue;
    POINT o = WindowOrigin(*c);
    if (!Rect{o.x, o.y, o.x + c->rect.width(), o.y + c->rect.height()}.contains(sx, sy)) continue;
    // A disabled child hides what lies under it but takes no hit itself; the point goes to its
    // parent.
    if ((c->style & WS_DISABLED) != 0) return w;
    return DeepestChildAt(c, sx, sy);
  }
  return w;
}
}  // namespace

HWND WindowFromPoint(POINT p) {
  for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it) {
    Window* w = it->get();
    if (w->destroyed || (w->style & WS_VISIBLE) == 0 || !w->rect.contains(p.x, p.y)) continue;
    POINT o = WindowOrigin(*w);
    Rect client = Offset(ClientRectInWindow(*w), o.x, o.y);
    // A point on the frame or caption belongs to the window itself, as children live in the client
    // area.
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
  // Looks at direct children only, and hidden or disabled ones count as well, unlike in
  // WindowFromPoint.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* k = it->get();
    if (!k->destroyed && k->rect.contains(clientPoint.x, clientPoint.y)) return k->hwnd;
  }
  // Inside the client area but on no child; a point outside it has already given 0.
  return parent;
}

// ---- Window words ---------------------------------------------------------------

namespace {
bool ExtraRange(const Window& w, int index, int size) {
  // With 6 extra bytes, 4 bytes fit at index 2 (2 + 4 = 6) but not at index 4, where 2 bytes still
  // do.
  return index >= 0 && static_cast<std::size_t>(index + size) <= w.extra.size();
}
}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(w->proc));
    default: break;
  }
  // Indexes not handled above end here, and a negative one is refused.
  if (!ExtraRange(*w, index, 4)) return 0;
  LONG v = 0;
  // Copied bytewise, since the index need not be aligned.
  std::memcpy(&v, w->extra.data() + index, 4);
  return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    // Only the stored bits change: no message is sent and nothing is marked for painting.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWL_WNDPROC: return 0;  // pointers do not fit; SetWindowProc takes them
    default: break;
  }
  // Nothing is written out of range, and the 0 returned looks the same as an old value of 0.
  if (!ExtraRange(*w, index, 4)) return 0;
  std::memcpy(w->extra.data() + index, &value, 4);
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    default: break;
  }
  if (!ExtraRange(*w, index, 2)) return 0;
  WORD v = 0;
  std::memcpy(&v, w->extra.data() + index, 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID: w->id = value; return old;
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_HWNDPARENT:
      // Only a top-level window takes a new owner; a child ignores the value and still returns its
      // parent.
      if (w->parent == nullptr) w->owner = value;
      return old;
    default: break;
  }
  if (!ExtraRange(*w, index, 2)) return 0;
  std::memcpy(w->extra.data() + index, &value, 2);
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = Find(hwnd);
  // Null is refused, so a failed call leaves the present procedure in place.
  if (w == nullptr || proc == nullptr) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

// ---- Texts -------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) {
  // Goes through the window's procedure, which may keep its text in its own way; null is sent as
  // an empty text.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // The buffer is a valid empty string even when no procedure fills it.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

namespace platform::testing {
// Windows waiting in the graveyard are not counted, as DestroyWindow has already taken their
// handles out.
int LiveWindows() { return static_cast<int>(platform::user::S().handles.size()); }
}  // namespace platform::testing
