// The combo box's own parts: where the field, the drop-down button and a
// simple combo's list go, and the field of a drop-down list (the chosen
// item on white in a black frame, highlighted while it has the focus, and
// the button with its arrow). The edit and the list inside it are drawn by
// the edit and list box painters.
#pragma once

#include <functional>
#include <string_view>

#include "platform/base/types.h"
#include "platform/controls/combo_box_model.h"
#include "platform/controls/paint_list_box.h"

namespace platform::controls {

struct ComboBoxLayout {
  RECT field;   // the edit, or the selection field, frame included
  RECT text;    // inside the field: the selection's text or owner-drawn item
  RECT button;  // the drop-down button; empty for a simple combo
  RECT list;    // a simple combo's list; empty for the drop-down kinds
};

// The field's height for a font (or owner-drawn item) `itemHeight` high.
int ComboFieldHeight(int itemHeight);
ComboBoxLayout LayoutComboBox(const RECT& client, int fieldHeight, bool simple);
// The edit of the kinds that have one: the field, less the button.
RECT ComboEditRect(const ComboBoxLayout& layout);

struct ComboFieldPaintState {
  bool focused = false;
  bool enabled = true;
  bool buttonPushed = false;
  bool ownerDrawn = false;  // the owner draws `text` itself: only the frame and button here
};

void PaintComboField(HDC dc, const ComboBoxLayout& layout, std::string_view text, const ComboFieldPaintState& state);
// The drop-down button alone (next to the edit of a CBS_DROPDOWN).
void PaintComboButton(HDC dc, const ComboBoxLayout& layout, const ComboFieldPaintState& state);

// How many rows a dropped list shows: all of `count` that fit into the
// `room` below the field (one at least).
int DroppedListRows(int count, int room, int itemHeight);
// Where it drops on the screen: below the combo box `combo`, or above it
// when there is no room below.
RECT PlaceDroppedList(const RECT& combo, int rows, int itemHeight, int screenHeight);

// A simple combo's list, below its field.
ListBoxLayout ComboListLayout(const ComboBoxLayout& layout, int itemHeight);
// The dropped-down list in its pop-up: a scroll bar only when needed.
ListBoxLayout DroppedListLayout(const RECT& popup, int itemHeight, int count);

struct ComboBoxPaintState {
  bool focused = false;
  bool enabled = true;
  int fieldHeight = 21;
  int itemHeight = 13;
  // Owner-drawn items, the field's (index -1 when nothing is selected) and
  // the list's rows; `itemState` holds the ODS_* bits.
  std::function<void(HDC dc, int index, const RECT& item, UINT itemState)> drawItem;
};

// The whole combo box in its client area `r`: the field and, for a simple
// one, the list.
void PaintComboBox(HDC dc, const RECT& r, const ComboBoxModel& model, const ComboBoxPaintState& state);
void PaintDroppedList(HDC dc, const RECT& r, const ComboBoxModel& model, const ComboBoxPaintState& state);

}  // namespace platform::controls
