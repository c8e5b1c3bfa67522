// The mouse on a list's rows and scroll bar, without a window: a press on
// the rows selects and a drag follows (scrolling a row at a time past the
// top or bottom edge); a press on the scroll bar steps or drags the thumb.
// Shared by the list box and the combo box's list, whose windows take the
// capture and run the repeat timer when told.
#pragma once

#include "platform/base/types.h"
#include "platform/controls/list_box_model.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/scroll_bar_model.h"

namespace platform::controls {

struct ListMouseResult {
  bool repaint = false;
  bool selChanged = false;   // LBN_SELCHANGE
  bool startRepeat = false;  // a scroll arrow or the track is held: repeat it
};

class ListMouse {
 public:
  // A press at client point `p` of a list laid out as `layout`.
  ListMouseResult Press(ListBoxModel& model, const ListBoxLayout& layout, int rowHeight, POINT p);
  ListMouseResult Move(ListBoxModel& model, const ListBoxLayout& layout, int rowHeight, POINT p);
  // The repeat timer fired with the pointer at `p`: the held part steps
  // again while the pointer stays on it.
  ListMouseResult Repeat(ListBoxModel& model, const ListBoxLayout& layout, POINT p);
  // Rows follow the pointer from now on, though the press was elsewhere
  // (a drop-down list opened by the press on its field).
  void FollowRows() { selecting_ = true; }
  void Release();

  bool selecting() const { return selecting_; }
  bool active() const { return selecting_ || part_ != ScrollPart::None; }

 private:
  bool selecting_ = false;
  ScrollPart part_ = ScrollPart::None;
  int grabOffset_ = 0;
};

// The scroll bar's parts for the list as it stands.
ScrollBarGeometry ListBarGeometry(const ListBoxModel& model, const ListBoxLayout& layout);

}  // namespace platform::controls
