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
  // The visible text in up to three runs: before, inside and after the
  // selection, which only shows while the field has the focus.
  const bool selection = state.focused && model.hasSelection();
  const int s0 = selection ? std::max(model.selStart(), first) : length;
  const int s1 = selection ? std::max(model.selEnd(), first) : length;
  auto run = [&](int from, int to, COLORREF color) {
    if (to <= from) return;
    SetTextColor(dc, color);
    const std::string shown = model.DisplaySlice(from, to);
    TextOut(dc, area.left + model.XOf(from), top, shown.c_str(), static_cast<int>(shown.size()));
  };
  const COLORREF ink = state.enabled ? colors::kWindowText : colors::kGrayText;
  run(first, s0, ink);
  if (s1 > s0) {
    FillSolid(dc, area.left + model.XOf(s0), top, area.left + model.XOf(s1), top + height, colors::kSelection);
    run(s0, s1, colors::kSelectionText);
  }
  run(s1, length, ink);
  RestoreDC(dc, saved);

  if (state.focused && state.caretShown && state.enabled) {
    const int x = std::min<int>(area.left + model.CaretX(), area.right - 1);
    VLine(dc, x, top, std::min<int>(top + height, area.bottom), colors::kWindowText);
  }
}

}  // namespace platform::controls
