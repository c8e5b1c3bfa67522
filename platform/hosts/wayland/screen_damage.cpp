/*
 * Finds which parts of the screen need drawing again by comparing the windows' present placements
 * with those kept from the last call. Collect fills one list, compares it with the other and swaps
 * them, so each call is measured against the one before it. MergeDamage keeps no state and only
 * shortens a list of rectangles.
 */
#include "platform/hosts/wayland/screen_damage.h"

#include <algorithm>

namespace platform::wayland {

bool ScreenDamage::Collect(const std::vector<TopLevelView>& tops, std::vector<Rect>& damage) {
  std::vector<Placement>& now = placing_;
  now.clear();
  for (const auto& top : tops) {
    Placement p{top.hwnd, top.surface, {}, top.visible && top.surface != nullptr};
    if (top.surface != nullptr) p.rect = {top.x, top.y, top.x + top.surface->width(), top.y + top.surface->height()};
    now.push_back(p);
  }
  const bool sameOrder = std::equal(now.begin(), now.end(), placed_.begin(), placed_.end(),
                                    [](const Placement& a, const Placement& b) { return a.hwnd == b.hwnd; });
  for (const auto& p : now) {
    auto old = std::find_if(placed_.begin(), placed_.end(), [&](const Placement& o) { return o.hwnd == p.hwnd; });
    dirty_.clear();
    // Taken even from a hidden or moved window, whose rectangles are then dropped: a move reports
    // the whole window anyway.
    if (p.surface != nullptr) const_cast<Surface*>(p.surface)->TakeDirty(dirty_);
    if (old == placed_.end() || !(*old == p)) {
      // A 100x50 window moved from (0,0) to (10,0) reports {0,0,100,50}, to uncover what lay
      // beneath, and {10,0,110,50}.
      if (old != placed_.end() && old->visible) damage.push_back(old->rect);
      if (p.visible) damage.push_back(p.rect);
    } else if (p.visible) {
      for (const auto& r : dirty_) damage.push_back(Offset(r, p.rect.left, p.rect.top));
    }
  }
  for (const auto& old : placed_) {
    const bool gone = std::none_of(now.begin(), now.end(), [&](const Placement& p) { return p.hwnd == old.hwnd; });
    if (gone && old.visible) damage.push_back(old.rect);
  }
  // A window that came or went also counts as another order. With nothing placed before, every
  // visible window has been reported whole already.
  const bool all = !sameOrder && !placed_.empty();
  placed_.swap(now);
  return all;
}

void MergeDamage(std::vector<Rect>& rects, std::size_t most) {
  std::erase_if(rects, [](const Rect& r) { return r.empty(); });
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!Intersect(rects[i], rects[j]).empty()) {
          // The union may now touch a rectangle that was passed over earlier, so the search starts
          // again from the first.
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > most) {
    Rect all;
    for (const auto& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }
}

}  // namespace platform::wayland
