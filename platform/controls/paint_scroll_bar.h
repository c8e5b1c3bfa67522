// Scroll bars: arrow buttons with triangles, the grey track and a raised
// square thumb, the pressed part shown while it is held.
#pragma once

#include "platform/base/types.h"
#include "platform/controls/scroll_bar_model.h"

namespace platform::controls {

// The classic thickness of window and list box scroll bars.
inline constexpr int kScrollBarThickness = 16;

struct ScrollBarPaintState {
  bool vertical = false;
  bool enabled = true;
  ScrollPart pressed = ScrollPart::None;
  // While dragging, the thumb is drawn at its dragged place.
  int dragLeading = -1;  // pixels from the track's start, -1 when not dragging
};

// A scroll bar's down arrow button on its own (a drop-down list's button).
void PaintDownArrowButton(HDC dc, const RECT& r, bool pushed, bool enabled);

void PaintScrollBar(HDC dc, const RECT& r, const ScrollBarModel& model, const ScrollBarPaintState& state);

}  // namespace platform::controls
