/*
 * Lays out and paints a combo box, its field, button and list. LayoutComboBox splits the client
 * area, and PaintComboBox draws from that split: the edit and its button, or the selection field,
 * and then a simple combo's list. A dropped list goes through DroppedListRows and PlaceDroppedList
 * for its size and place, and DroppedListLayout later reads the row count back from the pop-up's
 * height, so the three must agree on the two border pixels.
 */
#include "platform/controls/paint_combo_box.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_edit.h"
#include "platform/controls/paint_scroll_bar.h"

namespace platform::controls {

int ComboFieldHeight(int itemHeight) { return std::max(1, itemHeight) + 8; }

ComboBoxLayout LayoutComboBox(const RECT& client, int fieldHeight, bool simple) {
  ComboBoxLayout out;
  const int bottom = std::min<int>(client.bottom, client.top + fieldHeight);
  out.field = MakeRect(client.left, client.top, client.right, bottom);
  int textRight = client.right - 1;
  if (!simple) {
    // The button is one pixel wider than a scroll bar; that extra column, its leftmost, is where
    // PaintComboField puts the well's right frame line.
    out.button = MakeRect(client.right - kScrollBarThickness - 1, client.top, client.right, bottom);
    textRight = out.button.left;
    // A simple combo's list fills the rest, below a gap.
  } else if (client.bottom > bottom + 2) {
    // A simple combo with no more than two pixels left under its field gets no list rectangle.
    out.list = MakeRect(client.left, bottom + 2, client.right, client.bottom);
  }
  // For a simple combo this is three pixels in from each side: a client 100 wide with a field 21
  // high gives 3..97 by 3..18. Otherwise the right side stays two pixels clear of the button.
  out.text = MakeRect(client.left + 3, client.top + 3, textRight - 2, bottom - 3);
  return out;
}

RECT ComboEditRect(const ComboBoxLayout& l) {
  return l.button.right > l.button.left ? MakeRect(l.field.left, l.field.top, l.button.left, l.field.bottom) : l.field;
}

void PaintComboButton(HDC dc, const ComboBoxLayout& layout, const ComboFieldPaintState& state) {
  if (layout.button.right > layout.button.left)
    PaintDownArrowButton(dc, layout.button, state.buttonPushed, state.enabled);
}

void PaintComboField(HDC dc, const ComboBoxLayout& layout, std::string_view text, const ComboFieldPaintState& state) {
  // The well overlaps the button's first column, so the button is painted after it.
  const RECT well = MakeRect(layout.field.left, layout.field.top, layout.button.left + 1, layout.field.bottom);
  FillSolid(dc, well, colors::kWindow);
  FrameSolid(dc, well, colors::kFrame);
  PaintComboButton(dc, layout, state);
  // The owner paints the item afterwards, in PaintComboBox, so neither highlight nor text is drawn
  // here.
  if (state.ownerDrawn) return;
  const bool highlighted = state.focused && state.enabled;
  if (highlighted) FillSolid(dc, layout.text, colors::kSelection);
  const COLORREF ink = highlighted ? colors::kSelectionText : colors::kWindowText;
  const RECT area = MakeRect(layout.text.left + 2, layout.text.top, layout.text.right, layout.text.bottom);
  const int saved = SaveDC(dc);
  // The clip keeps a long text off the frame and the button. RestoreDC lifts it again before the
  // focus dots are drawn.
  IntersectClipRect(dc, layout.text.left, layout.text.top, layout.text.right, layout.text.bottom);
  DrawControlText(dc, text, area, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, state.enabled, ink);
  RestoreDC(dc, saved);
  if (highlighted) DrawFocusDots(dc, layout.text);
}

int DroppedListRows(int count, int room, int itemHeight) {
  // A room of 100 with items 13 high holds 98 / 13 = 7 rows, so 20 items show 7 and an empty list
  // still shows 1. The inner max keeps the upper bound from falling below 1, which std::clamp
  // requires.
  return std::clamp(count, 1, std::max(1, (room - 2) / std::max(1, itemHeight)));
}

RECT PlaceDroppedList(const RECT& combo, int rows, int itemHeight, int screenHeight) {
  const int height = rows * std::max(1, itemHeight) + 2;
  // The list flips up only if it fits there whole; otherwise it stays below, even past the
  // screen's end. Seven rows of 13 take 93 pixels: under a combo at 400..421 on a screen 480 high
  // they would end at 514, so the list goes to 307..400.
  if (combo.bottom + height > screenHeight && combo.top - height >= 0)
    return MakeRect(combo.left, combo.top - height, combo.right, combo.top);
  return MakeRect(combo.left, combo.bottom, combo.right, combo.bottom + height);
}

ListBoxLayout ComboListLayout(const ComboBoxLayout& layout, int itemHeight) {
  return LayoutListBox(layout.list, itemHeight, true, true);
}

ListBoxLayout DroppedListLayout(const RECT& popup, int itemHeight, int count) {
  // Undoes PlaceDroppedList's sum: a pop-up 93 high gives 91 / 13 = 7 rows, and an eighth item
  // brings the scroll bar.
  const int rows = std::max(1, (popup.bottom - popup.top - 2) / std::max(1, itemHeight));
  return LayoutListBox(popup, itemHeight, true, count > rows);
}

namespace {

ListBoxPaintState ListState(const ComboBoxPaintState& state, const ListBoxLayout& layout) {
  ListBoxPaintState list;
  list.enabled = state.enabled;
  list.scrollBar = layout.scrollBar.right > layout.scrollBar.left;
  list.rowHeight = state.itemHeight;
  if (state.drawItem) {
    // The lambda holds `state` by reference, so the result must not outlive the caller's `state`.
    // Both callers pass it straight to PaintListBox.
    list.drawItem = [&state](HDC dc, int index, const RECT& item, bool selected, bool) {
      state.drawItem(dc, index, item, selected ? ODS_SELECTED | ODS_FOCUS : 0);
    };
  }
  return list;
}

}  // namespace

void PaintComboBox(HDC dc, const RECT& r, const ComboBoxModel& model, const ComboBoxPaintState& state) {
  const ComboBoxLayout l = LayoutComboBox(r, state.fieldHeight, model.simple());
  FillSolid(dc, r, colors::kFace);
  ComboFieldPaintState field;
  // While the list is down the field is not highlighted, even with the focus.
  field.focused = state.focused && !model.dropped();
  field.enabled = state.enabled;
  field.buttonPushed = model.dropped();
  field.ownerDrawn = static_cast<bool>(state.drawItem);
  if (model.hasEdit()) {
    EditPaintState edit;
    edit.focused = state.focused;
    edit.enabled = state.enabled;
    PaintEdit(dc, ComboEditRect(l), model.edit(), edit);
    PaintComboButton(dc, l, field);
  } else {
    PaintComboField(dc, l, model.list().text(model.list().curSel()), field);
    // Has to follow PaintComboField, whose white fill would otherwise cover the owner's item.
    if (state.drawItem) state.drawItem(dc, model.list().curSel(), l.text, field.focused ? ODS_SELECTED | ODS_FOCUS : 0);
  }
  if (model.simple()) {
    const ListBoxLayout list = ComboListLayout(l, state.itemHeight);
    PaintListBox(dc, l.list, model.list(), ListState(state, list));
  }
}

void PaintDroppedList(HDC dc, const RECT& r, const ComboBoxModel& model, const ComboBoxPaintState& state) {
  PaintListBox(dc, r, model.list(), ListState(state, DroppedListLayout(r, state.itemHeight, model.list().count())));
}

}  // namespace platform::controls
