// The "COMBOBOX" class: an edit field (CBS_SIMPLE, CBS_DROPDOWN) or a
// selection field (CBS_DROPDOWNLIST) over a list that is always open below
// it (CBS_SIMPLE) or dropped down on a click, F4 or Alt+Down as a pop-up
// (combo_list_window.h) that closes on a choice, Esc or a press anywhere
// else. Sorted lists, owner-drawn items, the CB_* messages and the CBN_*
// notifications to the parent.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
