// The single-line edit field: a sunken well on white, the visible part of
// the text (or its password mask), the selection in the highlight colour
// and the caret as a one-pixel line.
#pragma once

#include "platform/base/types.h"
#include "platform/controls/edit_model.h"

namespace platform::controls {

struct EditPaintState {
  bool focused = false;
  bool enabled = true;
  bool caretShown = true;  // the blink phase, when focused
  bool border = true;      // WS_BORDER
};

// Where the text goes inside a field of client rectangle `r`; its width is
// what EditModel::SetFieldWidth wants.
RECT EditTextRect(const RECT& r, bool border);
void PaintEdit(HDC dc, const RECT& r, const EditModel& model, const EditPaintState& state);

}  // namespace platform::controls
