// Icons as the module keeps them: 32 x 32 pictures in the 16 colours of the
// standard VGA palette, one character a pixel ('0'-'9', 'A'-'F' the palette
// index, '.' transparent), and their drawing through the GDI.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::controls {

inline constexpr int kIconSize = 32;

struct IconImage {
  UINT id;
  const char* rows[kIconSize];
};

// The 16 colours, index 0 black to 15 white, in the platform's order.
COLORREF VgaColor(int index);

// The icon as pixels plus a mask (1 where the icon draws, 0 where it is
// transparent; transparent pixels are 0 in `pixels`). Characters outside
// the palette count as transparent.
struct IconPixels {
  Surface pixels;
  std::vector<std::uint8_t> mask;  // row-major, kIconSize x kIconSize
  bool opaque(int x, int y) const { return mask[static_cast<std::size_t>(y * kIconSize + x)] != 0; }
};
IconPixels RenderIcon(const IconImage& icon);

// Draws the icon with its top left at (x, y), leaving transparent pixels
// alone.
void DrawIconImage(HDC dc, int x, int y, const IconImage& icon);

}  // namespace platform::controls
