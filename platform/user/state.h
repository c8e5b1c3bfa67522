// The window manager's own records: classes, the window tree, the message
// queue, timers, activation, focus and input state. Private to platform/user.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/host.h"
#include "platform/base/surface.h"
#include "platform/gdi/draw_target.h"
#include "platform/user/user.h"

namespace platform::user {

struct WindowClass {
  WNDCLASS wc;  // lpszClassName/lpszMenuName point into the strings below
  std::string name;
  std::string menuName;
  std::vector<BYTE> classExtra;
};

struct Window {
  HWND hwnd = 0;
  std::shared_ptr<WindowClass> cls;  // shared: a class may be unregistered while windows live
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string title;
  HINSTANCE instance = 0;
  WORD id = 0;               // child id (the menu argument of CreateWindow)
  Window* parent = nullptr;  // non-owning; null for top-levels
  HWND owner = 0;
  Rect rect;                                      // top-level: screen coordinates; child: parent's client coordinates
  std::vector<std::unique_ptr<Window>> children;  // bottom of the z-order first
  std::unique_ptr<Surface> surface;               // top-levels only
  std::vector<BYTE> extra;

  Rect update;  // client coordinates; empty when valid
  bool eraseNeeded = false;
  bool ncPaintNeeded = false;
  bool destroyed = false;  // DestroyWindow ran; memory kept until no handler runs
  int callDepth = 0;       // window procedure calls in progress
  bool creating = false;
  bool ncActive = false;  // the frame shows the active look
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint32_t due = 0;
};

struct State {
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // key: upper-cased name
  std::vector<std::unique_ptr<Window>> topLevels;               // bottom of the z-order first
  std::map<HWND, Window*> handles;
  std::vector<std::unique_ptr<Window>> graveyard;  // destroyed while a handler ran
  // Windows that DestroyWindow is working on: they stay valid for the
  // messages of their destruction, but a second DestroyWindow of them does nothing.
  std::vector<HWND> dying;
  HWND nextHandle = 0x0100;

  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  SIZE knownScreen{};  // the host's screen when last looked at
  bool terminating = false;
  int terminationCode = 0;

  std::vector<Timer> timers;

  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  bool appActive = false;

  HCURSOR cursor = 0;
  bool cursorSet = false;
  int cursorShowCount = 0;

  std::array<BYTE, 256> keys{};
  std::array<char32_t, 256> charsByToken{};  // the typed character (Unicode) of a queued key message
  BYTE nextToken = 1;

  // Double clicks
  UINT lastClickMessage = 0;
  HWND lastClickWindow = 0;
  std::uint32_t lastClickTime = 0;
  POINT lastClickPos;

  DWORD messageTime = 0;
  POINT messagePos;
  int sendDepth = 0;

  std::map<std::string, UINT> registeredMessages;  // key: upper-cased name
  UINT nextRegisteredMessage = 0xC000;

  std::map<int, std::vector<HOOKPROC>> hooks;  // by type; the last one is called first

  bool attached = false;
};

State& S();

// host_view.cpp
Host& H();              // the current host, attached to this window manager on first use
void DetachHostView();  // the next H() hands the view to the host again

// window_classes.cpp
// The key of the class table: the name upper-cased (UpperText).
std::string FoldedName(std::string_view name);
// The class named `name`; the standard controls' classes register on first use.
std::shared_ptr<WindowClass> FindClass(std::string_view name);

// window_tree.cpp
Window* Find(HWND hwnd);  // live windows only
Window* TopLevelOf(Window* w);
void CollectSubtree(Window* w, std::vector<Window*>& out);  // `w` first
// Takes `w` out of its parent's children (or the top-level list).
std::unique_ptr<Window> Unlink(Window* w);
void PutOnTop(Window* w);

// window_lifetime.cpp
LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
void SweepGraveyard();

// metrics.cpp
Rect ClientRectInWindow(const Window& w);  // window coordinates
int FrameWidth(DWORD style, DWORD exStyle);
int CaptionHeight(DWORD style);
// The title bar (without the line under it) and the system-menu box at its
// left, in window coordinates; empty where the style has none.
Rect CaptionBarInWindow(const Window& w);
Rect SystemBoxInWindow(const Window& w);

// window_geometry.cpp
// Screen position of the window's top-left corner.
POINT WindowOrigin(const Window& w);
// The deepest visible window at screen point sx,sy within `w` (`w` itself
// when no child is there, or when the child there is disabled); with
// `below`, only among the children beneath that one.
Window* DeepestChildAt(Window* w, int sx, int sy, const Window* below = nullptr);

// visibility.cpp
bool IsShown(const Window& w);  // it and every ancestor visible

// input_delivery.cpp
void DeliverInput(const InputEvent& e);

// focus_and_activation.cpp
void ActivateWindow(HWND hwnd, bool byMouse);
void DeactivateApp();
void ForgetWindow(HWND hwnd);  // activation, focus and capture leave a dying window

// default_proc.cpp
void InvalidateWholeWindow(Window& w, bool erase);
void PaintNonClient(Window& w);

}  // namespace platform::user

namespace platform::internal {

// window_geometry.cpp: where a window's DC draws (the GDI asks through the pointer
// the window manager hands it).
bool ResolveDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget& out);

}  // namespace platform::internal
