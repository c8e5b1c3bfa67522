// The list box: a white field in a black border, one row of the font's
// height per item, the selected row in the highlight colour, the focus
// dots on it, and the vertical scroll bar at the right.
#pragma once

#include <functional>

#include "platform/base/types.h"
#include "platform/controls/list_box_model.h"
#include "platform/controls/scroll_bar_model.h"

namespace platform::controls {

struct ListBoxLayout {
  RECT rows;       // where the items go
  RECT scrollBar;  // empty without one
  int visibleRows = 1;
};

ListBoxLayout LayoutListBox(const RECT& r, int rowHeight, bool border, bool scrollBar);
// The height a list box of `height` is made to have unless it is
// LBS_NOINTEGRALHEIGHT: whole rows only, so no row shows cut in half.
int IntegralListBoxHeight(int height, int rowHeight, bool border);
// The scroll bar that goes with the list: one position per top index, or,
// for a list with more top indices than a bar's 16 bits hold (32,767), the
// range 0 to 32,767 with each position standing for an even share of them.
ScrollBarModel ListBoxScrollModel(const ListBoxModel& model);
// The top index a position of that bar stands for.
int ListBoxTopAt(const ListBoxModel& model, int barPosition);
// The row under client point y, -1 above the rows; may be past the items.
int ListBoxRowAt(const ListBoxLayout& layout, int rowHeight, int y);

struct ListBoxPaintState {
  bool focused = false;
  bool enabled = true;
  bool border = true;
  bool scrollBar = true;
  int rowHeight = 13;
  // Owner-drawn items: called for each visible row in place of the text,
  // on the white field and clipped to the rows; the owner draws the
  // selection and the focus itself.
  std::function<void(HDC dc, int index, const RECT& item, bool selected, bool focused)> drawItem;
};

void PaintListBox(HDC dc, const RECT& r, const ListBoxModel& model, const ListBoxPaintState& state);

}  // namespace platform::controls
