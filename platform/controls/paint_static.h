// Static controls: text (left, centred, right, word-wrapped, with '&'
// prefixes unless SS_NOPREFIX) and icons.
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace platform::controls {

struct IconImage;

// The DrawText format a static style asks for.
UINT StaticTextFormat(DWORD style);
void PaintStaticText(HDC dc, const RECT& r, std::string_view text, DWORD style, bool enabled, COLORREF background);
// SS_ICON: the icon at the top left; a null icon leaves the background.
void PaintStaticIcon(HDC dc, const RECT& r, const IconImage* icon, COLORREF background);

}  // namespace platform::controls
