#include "platform/controls/paint_combo_box.h"

#include <algorithm>

#include "platform/controls/paint_common.h"
#include "platform/controls/paint_scroll_bar.h"

namespace platform::controls {

int ComboFieldHeight(int itemHeight) { return std::max(1, itemHeight) + 8; }

ComboBoxLayout LayoutComboBox(const RECT& client, int fieldHeight, bool simple) {
  ComboBoxLayout out;
  const int bottom = std::min<int>(client.bottom, client.top + fieldHeight);
  out.field = MakeRect(client.left, client.top, client.right, bottom);
  int textRight = client.right - 1;
  if (!simple) {
    out.button = MakeRect(client.right - kScrollBarThickness - 1, client.top, client.right, bottom);
    textRight = out.button.left;
    // A simple combo's list fills the rest, below a gap.
  } else if (client.bottom > bottom + 2) {
    out.list = MakeRect(client.left, bottom + 2, client.right, client.bottom);
  }
  out.text = MakeRect(client.left + 3, client.top + 3, textRight - 2, bottom - 3);
  return out;
}

void PaintComboButton(HDC dc, const ComboBoxLayout& layout, const ComboFieldPaintState& state) {
  if (layout.button.right > layout.button.left)
    PaintDownArrowButton(dc, layout.button, state.buttonPushed, state.enabled);
}

void PaintComboField(HDC dc, const ComboBoxLayout& layout, std::string_view text, const ComboFieldPaintState& state) {
  const RECT well = MakeRect(layout.field.left, layout.field.top, layout.button.left + 1, layout.field.bottom);
  FillSolid(dc, well, colors::kWindow);
  FrameSolid(dc, well, colors::kFrame);
  PaintComboButton(dc, layout, state);
  if (state.ownerDrawn) return;
  const bool highlighted = state.focused && state.enabled;
  if (highlighted) FillSolid(dc, layout.text, colors::kSelection);
  const COLORREF ink = highlighted ? colors::kSelectionText : colors::kWindowText;
  const RECT area = MakeRect(layout.text.left + 2, layout.text.top, layout.text.right, layout.text.bottom);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, layout.text.left, layout.text.top, layout.text.right, layout.text.bottom);
  DrawControlText(dc, text, area, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, state.enabled, ink);
  RestoreDC(dc, saved);
  if (highlighted) DrawFocusDots(dc, layout.text);
}

}  // namespace platform::controls
