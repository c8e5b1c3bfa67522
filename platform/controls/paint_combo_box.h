// The combo box's own parts: where the field, the drop-down button and a
// simple combo's list go, and the field of a drop-down list (the chosen
// item on white in a black frame, highlighted while it has the focus, and
// the button with its arrow). The edit and the list inside it are drawn by
// the edit and list box painters.
#pragma once

#include <string_view>

#include "platform/types.h"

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

struct ComboFieldPaintState {
  bool focused = false;
  bool enabled = true;
  bool buttonPushed = false;
  bool ownerDrawn = false;  // the owner draws `text` itself: only the frame and button here
};

void PaintComboField(HDC dc, const ComboBoxLayout& layout, std::string_view text, const ComboFieldPaintState& state);
// The drop-down button alone (next to the edit of a CBS_DROPDOWN).
void PaintComboButton(HDC dc, const ComboBoxLayout& layout, const ComboFieldPaintState& state);

}  // namespace platform::controls
