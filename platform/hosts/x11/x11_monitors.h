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

// Asks the X server to tell of changes to the root's size and the monitors
// (RandR, and the root's own configuration). Returns RandR's first event
// number, or 0 where there is no RandR.
int WatchMonitors(Display* display);

// Whether `event` tells of such a change.
bool MonitorsChanged(XEvent& event, int randrEvents);

// The root window's area as it is now (asked of the X server: Xlib's
// DisplayWidth and DisplayHeight keep the size the connection began with,
// and RandR's own report of it sees only the first of Xinerama's screens).
Rect RootArea(Display* display);

}  // namespace platform::x11
