/*
 * Turns presses, drags and timer ticks into calls on the list model, and tells the caller whether
 * to repaint, notify or repeat. Press starts either row selection or a hold on a scroll bar part;
 * Move and Repeat act on that state until Release clears it. The bar's geometry is worked out anew
 * from the model on each use, because scrolling moves the thumb.
 */
#include "platform/controls/list_box_mouse.h"

#include <algorithm>

namespace platform::controls {

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool ScrollBy(ListBoxModel& model, ScrollPart part) {
  int top = model.topIndex();
  const int page = std::max(1, model.visibleRows());
  switch (part) {
    case ScrollPart::LineUpArrow: top -= 1; break;
    case ScrollPart::LineDownArrow: top += 1; break;
    case ScrollPart::PageUpTrack: top -= page; break;
    case ScrollPart::PageDownTrack: top += page; break;
    default: return false;
  }
  // SetTopIndex refuses negative values, so the step is clamped first: 12 items in 5 rows, paged
  // down from top 4, stop at 7 rather than 9.
  top = std::clamp(top, 0, std::max(0, model.count() - model.visibleRows()));
  if (top == model.topIndex()) return false;
  model.SetTopIndex(top);
  return true;
}

// Past an edge the selection itself moves one item per call, so the list scrolls only once the
// selection has reached that edge.
ListMouseResult SelectAt(ListBoxModel& model, const ListBoxLayout& layout, int rowHeight, int y) {
  const int row = ListBoxRowAt(layout, rowHeight, y);
  bool changed = false;
  // Dragging past the top or bottom edge scrolls the list a row at a time.
  if (row < 0)
    changed = model.Key(ListKey::Up);
  else if (row >= model.visibleRows())
    changed = model.Key(ListKey::Down);
  else
    changed = model.ClickRow(row);
  return {changed, changed, false};
}

}  // namespace

ScrollBarGeometry ListBarGeometry(const ListBoxModel& model, const ListBoxLayout& layout) {
  return LayoutScrollBar(platform::ToRect(layout.scrollBar), true, ListBoxScrollModel(model));
}

ListMouseResult ListMouse::Press(ListBoxModel& model, const ListBoxLayout& layout, int rowHeight, POINT p) {
  if (layout.scrollBar.right > layout.scrollBar.left && Inside(layout.scrollBar, p)) {
    const ScrollBarGeometry g = ListBarGeometry(model, layout);
    const ScrollPart part = HitTestScrollBar(g, p.x, p.y);
    if (part == ScrollPart::None) return {};
    part_ = part;
    // Remembers where the thumb was gripped so that it does not jump to the pointer: a press at 46
    // on a thumb starting at 40 keeps 6.
    grabOffset_ = p.y - g.thumb.top;
    if (part == ScrollPart::Thumb) return {};
    return {ScrollBy(model, part), false, true};
  }
  selecting_ = true;
  return SelectAt(model, layout, rowHeight, p.y);
}

ListMouseResult ListMouse::Move(ListBoxModel& model, const ListBoxLayout& layout, int rowHeight, POINT p) {
  if (selecting_) return SelectAt(model, layout, rowHeight, p.y);
  if (part_ != ScrollPart::Thumb) return {};
  const int top = ListBoxTopAt(
      model, ThumbDragPosition(ListBarGeometry(model, layout), ListBoxScrollModel(model), p.y, grabOffset_));
  // Small pointer moves often map to the same top row and need no repaint.
  if (top == model.topIndex()) return {};
  model.SetTopIndex(top);
  return {true, false, false};
}

ListMouseResult ListMouse::Repeat(ListBoxModel& model, const ListBoxLayout& layout, POINT p) {
  if (part_ == ScrollPart::None || part_ == ScrollPart::Thumb) return {};
  // The track keeps stepping only while the pointer stays on the same side of the thumb.
  if (HitTestScrollBar(ListBarGeometry(model, layout), p.x, p.y) != part_) return {false, false, true};
  return {ScrollBy(model, part_), false, true};
}

// grabOffset_ can stay as it is: it is read only during a thumb drag, and Press sets it anew.
void ListMouse::Release() {
  selecting_ = false;
  part_ = ScrollPart::None;
}

}  // namespace platform::controls
