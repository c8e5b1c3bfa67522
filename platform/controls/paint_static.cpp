/*
 * Paints static controls by filling the background first and then drawing the text, clipped to the
 * control, or the icon.
 */
#include "platform/controls/paint_static.h"

#include "platform/controls/controls.h"
#include "platform/controls/icon_image.h"
#include "platform/controls/paint_common.h"

namespace platform::controls {

UINT StaticTextFormat(DWORD style) {
  UINT format = DT_WORDBREAK | DT_EXPANDTABS;
  // The low four bits hold one alignment kind as a number, not separate flags, so they are
  // compared as a whole.
  switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    // Assigns instead of adding, which drops DT_WORDBREAK; SS_SIMPLE below also drops tab
    // expansion.
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_EXPANDTABS; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: break;
  }
  // Has to follow the switch, where an assignment would wipe the flag out.
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  return format;
}

void PaintStaticText(HDC dc, const RECT& r, std::string_view text, DWORD style, bool enabled, COLORREF background) {
  FillSolid(dc, r, background);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  DrawControlText(dc, text, r, StaticTextFormat(style), enabled, colors::kWindowText);
  RestoreDC(dc, saved);
}

void PaintStaticIcon(HDC dc, const RECT& r, const IconImage* icon, COLORREF background) {
  FillSolid(dc, r, background);
  if (icon != nullptr) DrawIconImage(dc, r.left, r.top, *icon);
}

}  // namespace platform::controls
