// The monitors of a desktop and the layer's screen among them. The layer
// knows one screen; a real host covers every monitor, shows the layer's
// screen on one of them (the one under the pointer at start) and keeps the
// rest black. What the display system reports goes in as geometry, and
// everything from there on is here, where it can be tested without a display.
#pragma once

#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::hosts {

// One monitor as a display system reports it: its place on the desktop
// (which may be anywhere, above or left of another) and its size.
struct MonitorGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The monitors as desktop rectangles, those of no size left out.
std::vector<Rect> MonitorRects(const std::vector<MonitorGeometry>& geometry);

// The monitor that holds (x, y), or the nearest one when none does (the
// pointer on a gap between monitors of different sizes). `monitors` is not
// empty.
Rect MonitorAt(const std::vector<Rect>& monitors, int x, int y);

class ScreenLayout {
 public:
  ScreenLayout() = default;
  // `monitors` in desktop coordinates; an empty list stands for one monitor
  // of `desktop`'s size. The layer's screen is the monitor at the pointer.
  ScreenLayout(std::vector<Rect> monitors, const Rect& desktop, int pointerX, int pointerY);

  const Rect& screen() const { return screen_; }
  const std::vector<Rect>& monitors() const { return monitors_; }

  // A desktop position in the layer's screen coordinates. A position on
  // another monitor is the user's too: it counts as the same place on the
  // layer's screen, from the corner of the monitor it is on, kept on it.
  POINT ToScreen(int desktopX, int desktopY) const;
  // (x, y) of the layer's screen, kept on it, and where that is on the desktop.
  POINT ClampToScreen(int x, int y) const;
  struct DesktopPoint {
    int x = 0;
    int y = 0;
  };
  DesktopPoint ToDesktop(POINT onScreen) const { return {onScreen.x + screen_.left, onScreen.y + screen_.top}; }

  // The monitors changed (a monitor added, removed, resized, moved). The
  // layer's screen stays on its monitor where that is still there (a
  // monitor that covers most of where the screen was, its new size with
  // it), or else moves to the first monitor. True when the screen's place
  // or size changed.
  bool Update(std::vector<Rect> monitors, const Rect& desktop);

 private:
  std::vector<Rect> monitors_;
  Rect screen_;
};

}  // namespace platform::hosts
