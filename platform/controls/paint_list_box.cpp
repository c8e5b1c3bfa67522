/*
 * Lays out a list box, paints it and translates between its top index and a scroll bar position.
 * Painting starts from LayoutListBox, which splits the control into a row area and an optional
 * bar; rows are then drawn from the model's top index downwards, and the bar last. Scrolling goes
 * through a pair of mappings: ListBoxScrollModel turns the top index into a bar position, and
 * ListBoxTopAt turns a position back. Both take the row count from the model, not from the layout,
 * so the owner has to keep the model's visibleRows in step with ListBoxLayout::visibleRows.
 */
#include "platform/controls/paint_list_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/paint_common.h"
#include "platform/controls/paint_scroll_bar.h"

namespace platform::controls {

ListBoxLayout LayoutListBox(const RECT& r, int rowHeight, bool border, bool scrollBar) {
  ListBoxLayout out;
  const int b = border ? 1 : 0;
  int right = r.right - b;
  if (scrollBar) {
    // The bar's own outline lies over the list's border.
    out.scrollBar = MakeRect(r.right - kScrollBarThickness, r.top, r.right, r.bottom);
    // The rows end where the bar begins, so no border pixel is taken off on this side; the bar's
    // outline serves as the edge.
    right = out.scrollBar.left;
  }
  out.rows = MakeRect(r.left + b, r.top + b, right, r.bottom - b);
  // Counts whole rows only: a bordered box 100 high with rows of 13 has 98 / 13 = 7. The result is
  // at least 1 even when not one row fits, and a row height of 0 is taken as 1 to avoid dividing
  // by zero.
  out.visibleRows = std::max(1, (out.rows.bottom - out.rows.top) / std::max(1, rowHeight));
  return out;
}

int IntegralListBoxHeight(int height, int rowHeight, bool border) {
  const int frame = border ? 2 : 0;
  const int row = std::max(1, rowHeight);
  // Rounds down to whole rows: 100 with a border and rows of 13 gives 7 rows, so 7 * 13 + 2 = 93.
  // A height too small for one row is raised to one row, so the result can exceed `height`.
  const int rows = std::max(1, (height - frame) / row);
  return rows * row + frame;
}

namespace {
constexpr int kLargestBarPosition = 32767;
// The top index that puts the last item in the last whole row; 0 when all items fit.
int LargestTop(const ListBoxModel& model) { return std::max(0, model.count() - model.visibleRows()); }
}  // namespace

ScrollBarModel ListBoxScrollModel(const ListBoxModel& model) {
  ScrollBarModel bar;
  const int largest = LargestTop(model);
  if (largest <= kLargestBarPosition) {
    // The range has to be set before the position, because SetPos clamps to the current range and
    // a new ScrollBarModel starts with 0 to 100.
    bar.SetRange(0, static_cast<std::int16_t>(largest));
    bar.SetPos(model.topIndex());
  } else {
    bar.SetRange(0, kLargestBarPosition);
    // Scales in 64 bits, as the product can pass 32 bits, and adds half the divisor to round. With
    // `largest` 65534, top index 1000 gives (32767000 + 32767) / 65534 = 500.
    bar.SetPos(
        static_cast<int>((static_cast<std::int64_t>(model.topIndex()) * kLargestBarPosition + largest / 2) / largest));
  }
  return bar;
}

int ListBoxTopAt(const ListBoxModel& model, int barPosition) {
  const int largest = LargestTop(model);
  if (largest <= kLargestBarPosition) return barPosition;
  // The reverse scaling, also rounded: with `largest` 65534, position 500 gives (32767000 + 16383)
  // / 32767 = 1000. A long list does not survive the round trip exactly: top index 1001 becomes
  // position 501, which comes back as 1002.
  return static_cast<int>((static_cast<std::int64_t>(barPosition) * largest + kLargestBarPosition / 2) /
                          kLargestBarPosition);
}

int ListBoxRowAt(const ListBoxLayout& layout, int rowHeight, int y) {
  // Tested before dividing, because integer division rounds towards zero and a point just above
  // the rows would otherwise count as row 0.
  if (y < layout.rows.top) return -1;
  // The row is counted from the top of the view; the item index is this plus the model's topIndex.
  return (y - layout.rows.top) / std::max(1, rowHeight);
}

void PaintListBox(HDC dc, const RECT& r, const ListBoxModel& model, const ListBoxPaintState& state) {
  const ListBoxLayout layout = LayoutListBox(r, state.rowHeight, state.border, state.scrollBar);
  if (state.border) FrameSolid(dc, r, colors::kFrame);
  FillSolid(dc, layout.rows, colors::kWindow);

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, layout.rows.left, layout.rows.top, layout.rows.right, layout.rows.bottom);
  // Goes on while a row's top edge is inside the area, so a partly visible last row is drawn too
  // and cut by the clip. With 98 pixels and rows of 13, row 7 starts at 91 and shows 7 pixels,
  // although visibleRows is 7 and counts only rows 0 to 6.
  for (int row = 0; row * state.rowHeight < layout.rows.bottom - layout.rows.top; ++row) {
    const int index = model.topIndex() + row;
    if (index >= model.count()) break;
    const int top = layout.rows.top + row * state.rowHeight;
    const RECT line = MakeRect(layout.rows.left, top, layout.rows.right, top + state.rowHeight);
    const bool selected = index == model.curSel();
    if (state.drawItem) {
      state.drawItem(dc, index, line, selected, selected && state.focused);
      continue;
    }
    if (selected) FillSolid(dc, line, colors::kSelection);
    // Disabled wins over selected: the selected row of a disabled list keeps its highlight but has
    // grey text.
    const COLORREF ink = !state.enabled ? colors::kGrayText : selected ? colors::kSelectionText : colors::kWindowText;
    const RECT textArea = MakeRect(line.left + 2, line.top, line.right, line.bottom);
    DrawControlText(dc, model.text(index), textArea, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, true, ink);
    if (selected && state.focused) DrawFocusDots(dc, line);
  }
  // The clip has to go before the bar is painted, since the bar lies outside the row area.
  RestoreDC(dc, saved);

  if (state.scrollBar) {
    ScrollBarPaintState bar;
    bar.vertical = true;
    // When all items fit, the bar stays in place but is drawn disabled; its range is then 0 to 0,
    // which also leaves it without a thumb.
    bar.enabled = state.enabled && model.count() > model.visibleRows();
    PaintScrollBar(dc, layout.scrollBar, ListBoxScrollModel(model), bar);
  }
}

}  // namespace platform::controls
