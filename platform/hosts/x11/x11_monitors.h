// The monitors of an X screen, as the desktop arranges them.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/base/surface.h"

namespace platform::x11 {

// The monitors of `display`'s default screen in root coordinates: RandR's
// monitors (version 1.5), else Xinerama's screens (also where they are more),
// else the whole root. Never empty. (What to do with them is
// platform/hosts/common/monitors.h.)
std::vector<Rect> X11Monitors(Display* display);

}  // namespace platform::x11
