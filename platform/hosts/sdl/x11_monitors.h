// The monitors of an X screen, as the desktop arranges them.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/base/surface.h"

namespace platform::sdl {

// The monitors of `display`'s default screen in root coordinates: RandR's
// monitors (version 1.5), else Xinerama's screens (also where they are more),
// else the whole root. Never empty.
std::vector<Rect> X11Monitors(Display* display);

// The monitor that holds (x, y), or the nearest one when none does (the
// pointer on a gap between monitors of different sizes).
Rect MonitorAt(const std::vector<Rect>& monitors, int x, int y);

}  // namespace platform::sdl
