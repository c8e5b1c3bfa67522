// The font chooser's smaller parts: the sixteen colours of the Color list
// and how an item of it is drawn, the sample window, the sizes offered and
// the reading of a typed size.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/base/types.h"
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"

namespace platform::commdlg {

struct NamedColor {
  const char* name;
  COLORREF color;
};
// The classic sixteen, in the classic order.
std::span<const NamedColor> ClassicColors();

// A colour item (owner-drawn): the swatch in a black frame and the name,
// on the highlight when selected.
void DrawColorItem(const DRAWITEMSTRUCT& item, std::string_view name);

// The sizes listed for a scalable face, in points.
std::span<const int> OfferedSizes();
// A typed size in tenths of a point: a whole number or one with one
// decimal, from 1 to 999 points; nothing for anything else.
std::optional<int> ParseSizeTenths(std::string_view text);

// What the sample shows; the chooser brings it up to date and repaints.
struct SampleLook {
  HFONT font = 0;
  COLORREF color = 0;
};
SampleLook& CurrentSample();
// Registers the sample's window class once; false when it cannot be.
bool RegisterSampleClass();

}  // namespace platform::commdlg
