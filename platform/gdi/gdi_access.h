// For the other parts of the layer (and tests): the pixels behind a bitmap
// handle, e.g. to draw an icon or to look at what a blit left.
#pragma once

#include <functional>

#include "platform/gdi/draw_target.h"
#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::internal {

// Null when `bitmap` is no bitmap.
Surface* SurfaceOfBitmap(HBITMAP bitmap);

// A test of the GDI on its own stands in for the window manager with this:
// window DCs then ask it where to draw instead of the window manager. An
// empty function (and ResetGdi) puts the window manager back.
using DrawTargetResolver = std::function<bool(HWND hwnd, bool wholeWindow, DrawTarget& out)>;
void SetDrawTargetResolver(DrawTargetResolver resolver);

}  // namespace platform::internal
