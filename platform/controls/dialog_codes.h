// What each standard control answers to WM_GETDLGCODE, so that the dialog
// manager knows which keys to leave to it (arrows to edits, list boxes and
// scroll bars; characters to edits and list boxes) and which controls are
// buttons, radio buttons or static text.
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace platform::controls {

// `className` is compared without regard to case ("BUTTON", "EDIT",
// "STATIC", "LISTBOX", "SCROLLBAR"); 0 for any other class.
UINT StandardDialogCode(std::string_view className, DWORD style);

}  // namespace platform::controls
