// For the other parts of the layer (and tests): the pixels behind a bitmap
// handle, e.g. to draw an icon or to look at what a blit left.
#pragma once

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::internal {

// Null when `bitmap` is no bitmap.
Surface* SurfaceOfBitmap(HBITMAP bitmap);

}  // namespace platform::internal
