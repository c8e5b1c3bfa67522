// Composing a rectangle of the screen straight from the top-level windows'
// surfaces into a small buffer of its own: what a real host sends for each
// changed rectangle, with no full-screen copy of the picture in between; and
// the boxes of ink that let a host on a black window send only what is not
// black. Nothing here knows a display system, so a benchmark and the unit
// tests call it as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/host.h"

namespace platform::hosts {

// Composes `area` (screen coordinates) of the visible windows of `tops`,
// bottom first, into `out`: area.width() x area.height() pixels, row after
// row, black where no window is. `out` is resized as needed and keeps its
// capacity, so that a tick allocates nothing.
void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::vector<std::uint32_t>& out);
// The same into `out`, which holds area.width() x area.height() pixels.
void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::uint32_t* out);

// The window that alone shows all of `area`: visible, covering it, with no
// visible window above it there. Null when there is none.
const TopLevelView* SoleCover(const std::vector<TopLevelView>& tops, const Rect& area);

// The box (screen coordinates) outside which the composed screen is black:
// the part of each visible window where its surface may have drawn.
Rect InkBounds(const std::vector<TopLevelView>& tops);
// The same within `area`, from where each window's surface holds pixels that
// are not black, found without looking at the black: exact where one window
// shows all of the area, and never less than the composed ink.
Rect InkBounds(const std::vector<TopLevelView>& tops, const Rect& area);

// The box of the pixels that are not black, among the area.width() x
// area.height() pixels at (sx, sy) of `pixels` (rows `width` pixels apart)
// that show `area`; in `area`'s coordinates, empty when all are black.
Rect InkBox(const std::uint32_t* pixels, int width, int sx, int sy, const Rect& area);

}  // namespace platform::hosts
