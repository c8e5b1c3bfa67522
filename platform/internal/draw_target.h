// Where a window's device context draws: the surface of its top-level
// window, the offset of its (client) origin in that surface, and the clip.
#pragma once

#include "platform/surface.h"
#include "platform/types.h"

namespace platform::internal {

struct DrawTarget {
  Surface* surface = nullptr;
  int originX = 0;  // surface coordinates of the window's (client) point 0,0
  int originY = 0;
  Rect clip;  // surface coordinates: the area the window may draw in
};

// The client area of `hwnd`, or its whole area with the frame when
// `wholeWindow`, as a place to draw. False when `hwnd` is no window.
bool ResolveDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget& out);

}  // namespace platform::internal
