// Input from the host turned into the platform's messages: mouse messages
// to the window under the pointer (or the capture), key messages to the
// focus, double clicks, and the key state.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/user/state.h"

using namespace platform::user;
using platform::Offset;
using platform::Rect;

namespace {

constexpr UINT kDoubleClickTime = 500;

bool KeyDown(int vk) { return (S().keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) != 0; }

WPARAM MouseKeyFlags() {
  WPARAM f = 0;
  if (KeyDown(VK_LBUTTON)) f |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) f |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) f |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) f |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int x, int y) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = H().TickCount();
  m.pt = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  S().queue.push_back(m);
}

int HitTest(Window& w, int sx, int sy) {
  POINT o = WindowOrigin(w);
  Rect client = Offset(ClientRectInWindow(w), o.x, o.y);
  if (client.contains(sx, sy)) return HTCLIENT;
  int f = FrameWidth(w.style, w.exStyle);
  if (CaptionHeight(w.style) > 0 && sy >= o.y + f && sy < client.top) return HTCAPTION;
  return HTBORDER;
}

bool Disabled(Window* w) {
  for (; w != nullptr; w = w->parent)
    if ((w->style & WS_DISABLED) != 0) return true;
  return false;
}

void DeliverMouse(const platform::InputEvent& e) {
  State& s = S();
  UINT base = WM_MOUSEMOVE;
  int vk = 0;
  if (e.kind != platform::InputEvent::Kind::MouseMove) {
    switch (e.button) {
      case platform::MouseButton::Left:
        base = WM_LBUTTONDOWN;
        vk = VK_LBUTTON;
        break;
      case platform::MouseButton::Right:
        base = WM_RBUTTONDOWN;
        vk = VK_RBUTTON;
        break;
      case platform::MouseButton::Middle:
        base = WM_MBUTTONDOWN;
        vk = VK_MBUTTON;
        break;
    }
    bool down = e.kind == platform::InputEvent::Kind::ButtonDown;
    auto& key = s.keys[static_cast<std::size_t>(vk)];
    key = down ? static_cast<BYTE>((key | 0x80) ^ 0x01) : static_cast<BYTE>(key & ~0x80);
    if (!down) base = static_cast<UINT>(base + 1);
  }
  POINT pt{static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)};
  Window* w = Find(s.capture);
  bool captured = w != nullptr;
  if (!captured) w = Find(WindowFromPoint(pt));
  if (w == nullptr) return;
  int hit = HTCLIENT;
  if (!captured) {
    // A window that calls itself transparent (a static text, a group box)
    // lets the window beneath it have the pointer: a sibling there, or else
    // its parent.
    for (;;) {
      HWND probe = w->hwnd;
      hit = static_cast<int>(Call(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
      w = Find(probe);
      if (w == nullptr) return;
      if (hit != HTTRANSPARENT || w->parent == nullptr) break;
      w = DeepestChildAt(w->parent, e.x, e.y, w);
    }
    if (hit == HTNOWHERE || hit == HTTRANSPARENT) hit = HitTest(*w, e.x, e.y);
  }
  HWND hwnd = w->hwnd;
  if (!captured && Disabled(w)) {
    // A window under a modal dialog takes no input; the platform beeps on a click.
    if (e.kind == platform::InputEvent::Kind::ButtonDown) MessageBeep(0);
    return;
  }
  if (!captured) {
    Call(w, WM_SETCURSOR, hwnd, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(base)));
    w = Find(hwnd);
    if (w == nullptr) return;
  }
  UINT message = base;
  if (e.kind == platform::InputEvent::Kind::ButtonDown) {
    Window* top = TopLevelOf(w);
    if (top->hwnd != s.active || !s.appActive) {
      ActivateWindow(top->hwnd, true);
      w = Find(hwnd);
      if (w == nullptr) return;
    }
    std::uint32_t now = H().TickCount();
    bool dbl = (w->cls->wc.style & CS_DBLCLKS) != 0 && s.lastClickMessage == base && s.lastClickWindow == hwnd &&
               now - s.lastClickTime <= kDoubleClickTime &&
               std::abs(s.lastClickPos.x - pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(s.lastClickPos.y - pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
      message = static_cast<UINT>(base + 2);
      s.lastClickMessage = 0;
    } else {
      s.lastClickMessage = base;
      s.lastClickWindow = hwnd;
      s.lastClickTime = now;
      s.lastClickPos = pt;
    }
  }
  if (hit == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(hwnd, &c);
    PostInput(hwnd, message, MouseKeyFlags(), MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)), e.x, e.y);
  } else {
    PostInput(hwnd, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), e.x, e.y);
  }
}

void DeliverKey(const platform::InputEvent& e) {
  State& s = S();
  bool down = e.kind == platform::InputEvent::Kind::KeyDown;
  auto& key = s.keys[e.vk];
  bool wasDown = (key & 0x80) != 0;
  if (down) {
    if (!wasDown) key ^= 0x01;
    key |= 0x80;
  } else {
    key &= static_cast<BYTE>(~0x80);
  }
  HWND target = s.focus != 0 ? s.focus : s.active;
  if (Find(target) == nullptr) return;
  bool alt = KeyDown(VK_MENU) || (!down && e.vk == VK_MENU);
  bool sys = s.focus == 0 || (alt && !KeyDown(VK_CONTROL)) || e.vk == VK_F10 || e.vk == VK_MENU;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  BYTE token = 0;
  if (down && e.ch != 0) {
    token = s.nextToken;
    s.charsByToken[token] = e.ch;
    s.nextToken = static_cast<BYTE>(token == 255 ? 1 : token + 1);
  }
  std::uint32_t bits = 1u | (static_cast<std::uint32_t>(token) << 16);
  if (alt) bits |= 1u << 29;
  if (wasDown) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  POINT p = H().CursorPos();
  PostInput(target, message, e.vk, static_cast<LPARAM>(static_cast<std::int32_t>(bits)), p.x, p.y);
}

// Windows that covered the whole screen (the saver's) keep covering it when
// the screen changes size, as a daemon's window does when it is resized.
void FollowScreenSize() {
  State& s = S();
  const SIZE old = s.knownScreen;
  const SIZE now = H().ScreenSize();
  s.knownScreen = now;
  std::vector<HWND> covering;
  for (const auto& w : s.topLevels) {
    if (!w->destroyed && (w->style & WS_POPUP) != 0 && (w->style & WS_CAPTION) != WS_CAPTION &&
        w->rect == Rect{0, 0, old.cx, old.cy}) {
      covering.push_back(w->hwnd);
    }
  }
  for (HWND h : covering) MoveWindow(h, 0, 0, now.cx, now.cy, TRUE);
}

// What a click on a window the user cannot use activates: the visible,
// enabled window it owns (or that one of its owned windows owns), topmost
// first; the window itself when it owns none.
HWND LastActivePopup(HWND hwnd) {
  const auto& tops = S().topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const Window& w = **it;
    if (w.destroyed || (w.style & WS_VISIBLE) == 0 || (w.style & WS_DISABLED) != 0) continue;
    for (const Window* o = Find(w.owner); o != nullptr; o = Find(o->owner)) {
      if (o->hwnd == hwnd) return w.hwnd;
    }
  }
  return hwnd;
}

}  // namespace
// The window under the pointer gets the wheel (its ancestors through
// DefWindowProc), unless the mouse is captured; a disabled one does not.
void DeliverWheel(const platform::InputEvent& e) {
  POINT pt{static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)};
  Window* w = Find(S().capture);
  if (w == nullptr) w = Find(WindowFromPoint(pt));
  if (w == nullptr || Disabled(w)) return;
  const auto delta = static_cast<std::int16_t>(std::clamp(e.wheelDelta, -32768, 32767));
  PostInput(w->hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(delta),
            MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), e.x, e.y);
}

namespace platform::user {

void DeliverInput(const InputEvent& e) {
  State& s = S();
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: DeliverMouse(e); break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: DeliverKey(e); break;
    case InputEvent::Kind::Wheel: DeliverWheel(e); break;
    case InputEvent::Kind::CloseRequest:
      if (Find(e.window) != nullptr) PostMessage(e.window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case InputEvent::Kind::Activate:
      if (e.active) {
        // A disabled owner waits for its modal dialog, which comes forward instead.
        if (Window* w = Find(e.window); w != nullptr) {
          ActivateWindow((w->style & WS_DISABLED) != 0 ? LastActivePopup(w->hwnd) : w->hwnd, false);
        }
      } else {
        DeactivateApp();
      }
      break;
    case InputEvent::Kind::Moved:
      // The user moved it on the desktop: the program sees the move as its own.
      if (Window* w = Find(e.window); w != nullptr && (w->rect.left != e.x || w->rect.top != e.y)) {
        SetWindowPos(e.window, 0, e.x, e.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case InputEvent::Kind::ScreenResized: FollowScreenSize(); break;
    case InputEvent::Kind::Quit:
      s.terminating = true;
      s.terminationCode = e.exitCode;
      break;
  }
}

}  // namespace platform::user

std::int16_t GetKeyState(int vk) {
  BYTE k = S().keys[static_cast<std::size_t>(vk & 0xFF)];
  return static_cast<std::int16_t>(((k & 0x80) != 0 ? 0x8000 : 0) | (k & 0x01));
}

std::int16_t GetAsyncKeyState(int vk) {
  BYTE k = S().keys[static_cast<std::size_t>(vk & 0xFF)];
  return static_cast<std::int16_t>((k & 0x80) != 0 ? 0x8000 : 0);
}

UINT GetDoubleClickTime() { return kDoubleClickTime; }
