#include "platform/controls/paint_edit.h"

#include <algorithm>
#include <string>

#include "platform/controls/paint_common.h"

namespace platform::controls {

RECT EditTextRect(const RECT& r, bool border) {
  const int inset = border ? 3 : 1;  // the two-pixel well and a pixel of margin
  return MakeRect(r.left + inset, r.top + (border ? 2 : 0), r.right - inset, r.bottom - (border ? 2 : 0));
}

void PaintEdit(HDC dc, const RECT& r, const EditModel& model, const EditPaintState& state) {
  FillSolid(dc, r, colors::kWindow);
  if (state.border) DrawSunkenEdge(dc, r);
  const RECT area = EditTextRect(r, state.border);
  const int height = FontHeight(dc);
  const int top = std::max<int>(area.top, (area.top + area.bottom - height) / 2);

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  const int first = model.firstVisible();
  const int length = static_cast<int>(model.text().size());
  const bool selection = state.focused && model.hasSelection();
  const int s0 = selection ? std::max(model.selStart(), first) : length;
  const int s1 = selection ? std::max(model.selEnd(), first) : length;
  // The visible text is one run, shaped as a whole, so that letters stay
  // joined across the selection's edges; the selection, which only shows
  // while the field has the focus, is the same run again in its colours,
  // clipped to it.
  const std::string shown = model.DisplaySlice(first, length);
  const int x = area.left;  // XOf counts from the first visible character's place
  SetTextColor(dc, state.enabled ? colors::kWindowText : colors::kGrayText);
  TextOut(dc, x, top, shown.c_str(), static_cast<int>(shown.size()));
  if (s1 > s0) {
    // Right to left the selection's start may lie right of its end.
    const int left = area.left + std::min(model.XOf(s0), model.XOf(s1));
    const int right = area.left + std::max(model.XOf(s0), model.XOf(s1));
    FillSolid(dc, left, top, right, top + height, colors::kSelection);
    IntersectClipRect(dc, left, top, right, top + height);
    SetTextColor(dc, colors::kSelectionText);
    TextOut(dc, x, top, shown.c_str(), static_cast<int>(shown.size()));
  }
  RestoreDC(dc, saved);

  if (state.focused && state.caretShown && state.enabled) {
    const int x = std::min<int>(area.left + model.CaretX(), area.right - 1);
    VLine(dc, x, top, std::min<int>(top + height, area.bottom), colors::kWindowText);
  }
}

}  // namespace platform::controls
