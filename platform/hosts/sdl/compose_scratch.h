// Composing a rectangle of the screen straight from the top-level windows'
// surfaces into a small buffer of its own: what X11 saver mode sends for each
// changed rectangle, with no full-screen copy of the picture in between.
// Nothing here knows X, so a benchmark can call it as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace platform::sdl {

// Composes `area` (screen coordinates) of the visible windows of `tops`,
// bottom first, into `out`: area.width() x area.height() pixels, row after
// row, black where no window is. `out` is resized as needed and keeps its
// capacity, so that a tick allocates nothing.
void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::vector<std::uint32_t>& out);
// The same into `out`, which holds area.width() x area.height() pixels.
void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::uint32_t* out);

// Whether all `count` pixels from `pixels` on are black.
bool AllBlack(const std::uint32_t* pixels, std::size_t count);

}  // namespace platform::sdl
