// The "ComboLBox" class: the pop-up in which a combo box's list drops
// down. A top-most window that never takes the activation and has no input
// of its own (its combo box holds the capture); what it shows is painted
// by the combo box, through the function it was made with.
#pragma once

#include <functional>

#include "platform/base/types.h"

namespace platform::controls {

using DroppedListPainter = std::function<void(HDC dc, const RECT& client)>;

// Shows the pop-up at `screen`, owned by `owner`; 0 when it cannot be made.
HWND ShowDroppedList(HWND owner, const RECT& screen, DroppedListPainter paint);

LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
