// The drawing bricks of the classic 3-D grey look, through the GDI only:
// the system colours, solid fills and lines, bevels, the dotted focus
// rectangle and text drawn enabled or embossed grey. Every control painter
// draws with the font already selected into the DC (the control's font).
#pragma once

#include <string_view>

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

namespace platform::controls {

namespace colors {
inline constexpr COLORREF kFace = RGB(192, 192, 192);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kDarkShadow = RGB(0, 0, 0);
inline constexpr COLORREF kFrame = RGB(0, 0, 0);
inline constexpr COLORREF kWindow = RGB(255, 255, 255);
inline constexpr COLORREF kWindowText = RGB(0, 0, 0);
inline constexpr COLORREF kButtonText = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(128, 128, 128);
inline constexpr COLORREF kSelection = RGB(0, 0, 128);
inline constexpr COLORREF kSelectionText = RGB(255, 255, 255);
inline constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
inline constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
inline constexpr COLORREF kCaptionText = RGB(255, 255, 255);
inline constexpr COLORREF kInactiveCaptionText = RGB(0, 0, 0);
}  // namespace colors

RECT MakeRect(int left, int top, int right, int bottom);
RECT InflateBy(const RECT& r, int d);  // negative d shrinks

void FillSolid(HDC dc, const RECT& r, COLORREF color);
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color);
// Lines of one pixel, end exclusive.
void HLine(HDC dc, int x0, int x1, int y, COLORREF color);
void VLine(HDC dc, int x, int y0, int y1, COLORREF color);
void FrameSolid(HDC dc, const RECT& r, COLORREF color);
// A frame whose top/left and bottom/right edges differ, one pixel wide.
void FrameTwoTone(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// Two pixels: white and face light from the top left, black and grey shadow
// at the bottom right.
void DrawRaisedEdge(HDC dc, const RECT& r);
// Two pixels: grey and black shadow at the top left, white and face at the
// bottom right (the edit field's well).
void DrawSunkenEdge(HDC dc, const RECT& r);
// The dotted focus rectangle (DrawFocusRect): every other pixel inverted,
// so it shows on any background, light on the highlight too.
void DrawFocusDots(HDC dc, const RECT& r);

// DrawText with the DC's font in `color`, on a transparent background; a
// disabled text is grey with a white emboss one pixel down and right.
// Returns DrawText's height.
int DrawControlText(HDC dc, std::string_view text, RECT r, UINT format, bool enabled, COLORREF color);
// DT_CALCRECT for `text` inside `r`'s width: the rectangle it takes.
RECT MeasureControlText(HDC dc, std::string_view text, const RECT& r, UINT format);
int FontHeight(HDC dc);

}  // namespace platform::controls
