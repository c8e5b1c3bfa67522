// Where a window's device context draws: the surface of its top-level
// window, the offset of its (client) origin in that surface, and the clip.
#pragma once

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::internal {

struct DrawTarget {
  Surface* surface = nullptr;
  int originX = 0;  // surface coordinates of the window's (client) point 0,0
  int originY = 0;
  Rect clip;  // surface coordinates: the area the window may draw in
};

// The client area of `hwnd`, or its whole area with the frame when
// `wholeWindow`, as a place to draw; false when `hwnd` is no window. The
// window manager hands its own to the GDI (which stands below it) at the
// program's start; the answer is the one the GDI had.
using WindowDrawTargets = bool (*)(HWND hwnd, bool wholeWindow, DrawTarget& out);
WindowDrawTargets SetWindowDrawTargets(WindowDrawTargets windows);

}  // namespace platform::internal
