/*
 * Wraps the GDI calls that the control painters share. Lines, frames and bevels all come down to
 * FillSolid on a rectangle, and the text helpers put back the text colour and background mode they
 * change, so a caller finds those as they were.
 */
#include "platform/controls/paint_common.h"

#include <string>

namespace platform::controls {

RECT MakeRect(int left, int top, int right, int bottom) {
  // Coordinates are narrowed to 16 bits, so callers must stay within -32768..32767.
  return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
              static_cast<std::int16_t>(bottom)};
}

RECT InflateBy(const RECT& r, int d) { return MakeRect(r.left - d, r.top - d, r.right + d, r.bottom + d); }

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  // Empty or inverted rectangles end here, before a brush is made; lines whose end is not past
  // their start therefore draw nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  FillSolid(dc, MakeRect(left, top, right, bottom), color);
}

void HLine(HDC dc, int x0, int x1, int y, COLORREF color) { FillSolid(dc, x0, y, x1, y + 1, color); }
void VLine(HDC dc, int x, int y0, int y1, COLORREF color) { FillSolid(dc, x, y0, x + 1, y1, color); }

void FrameTwoTone(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left lines stop one pixel short, so the top right and bottom left corners take the
  // bottomRight colour.
  HLine(dc, r.left, r.right - 1, r.top, topLeft);
  VLine(dc, r.left, r.top, r.bottom - 1, topLeft);
  HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
  VLine(dc, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF color) { FrameTwoTone(dc, r, color, color); }

void DrawRaisedEdge(HDC dc, const RECT& r) {
  FrameTwoTone(dc, r, colors::kHighlight, colors::kDarkShadow);
  FrameTwoTone(dc, InflateBy(r, -1), colors::kFace, colors::kShadow);
}

void DrawSunkenEdge(HDC dc, const RECT& r) {
  FrameTwoTone(dc, r, colors::kShadow, colors::kHighlight);
  FrameTwoTone(dc, InflateBy(r, -1), colors::kDarkShadow, colors::kFace);
}

void DrawFocusDots(HDC dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  DrawFocusRect(dc, &r);
}

int DrawControlText(HDC dc, std::string_view text, RECT r, UINT format, bool enabled, COLORREF color) {
  const std::string s(text);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  int height = 0;
  if (!enabled) {
    // The white copy must come first: the grey text then covers it and leaves a rim at the lower
    // right. `color` is not used for disabled text.
    RECT emboss = MakeRect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
    const COLORREF old = SetTextColor(dc, colors::kHighlight);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &emboss, format);
    SetTextColor(dc, colors::kGrayText);
    height = DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format);
    SetTextColor(dc, old);
  } else {
    const COLORREF old = SetTextColor(dc, color);
    height = DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format);
    SetTextColor(dc, old);
  }
  SetBkMode(dc, oldMode);
  return height;
}

RECT MeasureControlText(HDC dc, std::string_view text, const RECT& r, UINT format) {
  const std::string s(text);
  RECT out = r;
  // DT_CALCRECT draws nothing and resizes `out`, the copy, so the caller's rectangle stays as it
  // was.
  DrawText(dc, s.c_str(), static_cast<int>(s.size()), &out, format | DT_CALCRECT);
  return out;
}

int FontHeight(HDC dc) {
  TEXTMETRIC tm;
  // Without metrics a height of 13 keeps the callers' layouts usable.
  if (!GetTextMetrics(dc, &tm)) return 13;
  return tm.tmHeight;
}

}  // namespace platform::controls
