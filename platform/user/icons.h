// The picture behind an icon handle, for the controls that draw icons.
#pragma once

#include "platform/base/types.h"
#include "platform/controls/icon_image.h"

namespace platform::user {

// Null for a handle that LoadIcon did not give out.
const controls::IconImage* IconImageOf(HICON icon);

}  // namespace platform::user
