/*
 * Builds the picture of one screen rectangle by copying window pixels from the bottom up, so that
 * higher windows overwrite lower ones. The vector overload sizes the buffer and leaves the drawing
 * to the pointer overload.
 */
#include "platform/hosts/sdl/compose_scratch.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::vector<std::uint32_t>& out) {
  if (area.empty()) {
    out.clear();
    return;
  }
  const auto width = static_cast<std::size_t>(area.width());
  // Old pixels may remain after the resize, but each is overwritten, by the black fill or by the
  // covering window.
  out.resize(width * static_cast<std::size_t>(area.height()));
  ComposeArea(tops, area, out.data());
}

void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::uint32_t* out) {
  if (area.empty()) return;
  const auto width = static_cast<std::size_t>(area.width());
  auto shows = [](const TopLevelView& t) { return t.visible && t.surface != nullptr; };
  auto covers = [&](const TopLevelView& t) {
    return shows(t) && Intersect(area, Rect{t.x, t.y, t.x + t.surface->width(), t.y + t.surface->height()}) == area;
  };
  // Whatever lies below the topmost window that covers all of the area is
  // never seen: start there, and fill black only when no window covers it.
  auto first = std::find_if(tops.rbegin(), tops.rend(), covers);
  // Turns the reverse iterator into a forward index: with three windows and the middle one
  // covering, rend - first is 2 and the start is 1.
  std::size_t start = first == tops.rend() ? 0 : static_cast<std::size_t>(tops.rend() - first) - 1;
  if (first == tops.rend()) std::fill(out, out + width * static_cast<std::size_t>(area.height()), 0u);
  for (std::size_t i = start; i < tops.size(); ++i) {
    const TopLevelView& top = tops[i];
    if (!shows(top)) continue;
    const Surface& s = *top.surface;
    Rect part = Intersect(area, Rect{top.x, top.y, top.x + s.width(), top.y + s.height()});
    if (part.empty()) continue;
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(std::uint32_t);
    for (int y = part.top; y < part.bottom; ++y) {
      // The source counts from the window's corner, the target from the area's: a window at 90
      // under an area at 100 is read from column 10 into column 0.
      const std::uint32_t* from = s.row(y - top.y) + (part.left - top.x);
      std::uint32_t* to = out + static_cast<std::size_t>(y - area.top) * width + (part.left - area.left);
      std::memcpy(to, from, bytes);
    }
  }
}

bool AllBlack(const std::uint32_t* pixels, std::size_t count) {
  // The top byte is ignored, and no pixels at all count as black.
  return std::all_of(pixels, pixels + count, [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; });
}

}  // namespace platform::sdl
