// The one interface between the platform layer and the outside world: time,
// the screen, input events, the cursor and the presentation of surfaces. Like
// a driver table, with one implementation per host (headless, sdl), chosen by
// name at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/base/virtual_keys.h"

namespace platform {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct InputEvent {
  enum class Kind : std::uint8_t {
    MouseMove,      // pointer now at (x, y), screen coordinates
    ButtonDown,     // `button` pressed at (x, y)
    ButtonUp,       // `button` released at (x, y)
    KeyDown,        // virtual key `vk` (VK_...) pressed (or repeated, `repeat`); `ch` is the
                    // character (Unicode) the press types, 0 when none; an input method's
                    // further characters come as presses of vk 0
    KeyUp,          // virtual key `vk` released
    Wheel,          // the wheel turned by `wheelDelta` (120 a notch, positive away from the user) at (x, y)
    CloseRequest,   // the desktop asks to close top-level window `window`
    Activate,       // the desktop activated (`active`) or deactivated top-level `window`
    Moved,          // the desktop moved top-level `window`: its top-left is now at (x, y)
    ScreenResized,  // the screen is now ScreenSize()
    Quit,           // the host ends the program with `exitCode` (script over, SIGTERM)
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  std::uint8_t vk = 0;
  char32_t ch = 0;
  bool repeat = false;
  bool active = false;
  int wheelDelta = 0;
  HWND window = 0;  // the top-level window the host saw the event in, 0 when it cannot tell
  int exitCode = 0;
};

struct TimeOfDay {
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
};

// A top-level window as a host sees it.
struct TopLevelView {
  HWND hwnd = 0;
  const Surface* surface = nullptr;  // the window's whole area, frame included
  int x = 0;                         // screen position of the surface's top-left
  int y = 0;
  bool visible = false;
  bool topmost = false;
  bool popupCoversScreen = false;  // a borderless window as large as the screen (the saver)
  // An owned pop-up without a caption (a menu, a combo box's dropped-down
  // list): shown over its owner as it is, undecorated, and never activated.
  bool popupMenu = false;
  // The client area within the surface; a desktop window shows only this
  // and lets the desktop draw the title bar. Empty means all of it.
  Rect client;
  // The title bar less its system-menu box, within the surface: where a
  // drag moves the window. Empty without a caption.
  Rect caption;
  HWND owner = 0;
  std::string_view title;
  // What the window's styles offer a desktop's window manager, and its state.
  bool minimizeBox = false;  // WS_MINIMIZEBOX
  bool maximizeBox = false;  // WS_MAXIMIZEBOX
  bool sizingFrame = false;  // WS_THICKFRAME: the user may resize it
  bool dialog = false;       // a dialog box or message box
  bool enabled = true;       // a disabled owner is waiting for its modal dialog
  bool active = false;       // the program's active window, while the program is active
};

// What the window manager offers the hosts.
class WindowSystemView {
 public:
  virtual ~WindowSystemView() = default;
  // Every top-level window, bottom of the z-order first.
  virtual void TopLevels(std::vector<TopLevelView>& out) const = 0;
};

// Composes the visible top-level windows of `view` into `screen`, bottom to
// top, within `area` (screen coordinates); what no window covers is black.
void ComposeScreen(const WindowSystemView& view, Surface& screen, const Rect& area);

class Host {
 public:
  virtual ~Host() = default;
  virtual std::string_view Name() const = 0;

  // Screen
  virtual SIZE ScreenSize() = 0;

  // Clock: milliseconds since some start, and the local time of day.
  virtual std::uint32_t TickCount() = 0;
  virtual TimeOfDay LocalTime() = 0;

  // The next input event. When none is pending, waits until one arrives or
  // until TickCount() reaches `deadline`, when given; false when the deadline
  // passed with no event. The layer calls this only when it has nothing else
  // to do (no queued message, no due timer).
  virtual bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) = 0;

  // Cursor. SetCursorPos moves the pointer; the host reports the resulting
  // motion as a MouseMove event, as a real pointer would.
  virtual POINT CursorPos() = 0;
  virtual void SetCursorPos(POINT p) = 0;
  virtual void SetCursorVisible(bool visible) = 0;

  virtual void Beep() = 0;

  // The window manager hands itself over once, before the first window exists.
  virtual void Attach(const WindowSystemView* windows) = 0;
  // Called before each wait for input: show what changed since the last call
  // (surfaces keep their changed rectangles until a host takes them).
  virtual void Present() = 0;
};

// The host in use: the one installed with SetHost, or else one made by the
// fallback (the test programs make a headless host when a test installed
// none). With neither the program stops: the start-up code always installs one.
Host& CurrentHost();
// For tests and the start-up code: install a host (or none, to start afresh).
void SetHost(std::unique_ptr<Host> host);
using HostFactory = std::unique_ptr<Host> (*)(std::string& error);
void SetFallbackHost(HostFactory factory);

}  // namespace platform
