/*
 * Finds what changed between two presents by comparing the windows' placements now with those kept
 * from the last call, matched by hwnd. CollectDamage appends rectangles that may overlap, and
 * MergeDamage reduces such a list.
 */
#include "platform/hosts/common/damage.h"

#include <algorithm>

namespace platform::hosts {

Placement PlacementOf(const TopLevelView& top) {
  Placement p{top.hwnd, top.surface, top.x, top.y, 0, 0, top.visible && top.surface != nullptr};
  if (top.surface != nullptr) {
    p.width = top.surface->width();
    p.height = top.surface->height();
  }
  return p;
}

// Fewer, larger updates cost less than many tiny ones.
void MergeDamage(std::vector<Rect>& rects) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!Intersect(rects[i], rects[j]).empty()) {
          // The union can reach a rectangle that was already passed over, so the scan starts again
          // after each merge. With x ranges 0-10, 20-30 and 5-25 on one row, the first and third
          // become 0-25, which only then meets 20-30. Each merge removes one rectangle, so this
          // ends.
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxDamageRects) {
    Rect all;
    for (const auto& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }
}

// The layer hands its surfaces out read-only, yet presenting them is what
// takes their changed rectangles; the surfaces themselves are not const.
std::vector<Rect> TakeDirty(const Surface* surface) {
  return surface == nullptr ? std::vector<Rect>{} : const_cast<Surface*>(surface)->TakeDirty();
}

void DamageTracker::CollectDamage(const std::vector<TopLevelView>& tops, std::vector<Rect>& damage) {
  std::vector<Placement>& now = placing_;
  now.clear();
  for (const auto& top : tops) now.push_back(PlacementOf(top));
  // A change of stacking order can reveal anything: redraw all.
  bool sameOrder = now.size() == placed_.size() &&
                   std::equal(now.begin(), now.end(), placed_.begin(),
                              [](const Placement& a, const Placement& b) { return a.hwnd == b.hwnd; });
  for (const Placement& p : now) {
    auto old = std::find_if(placed_.begin(), placed_.end(), [&](const Placement& o) { return o.hwnd == p.hwnd; });
    dirty_.clear();
    // Taken whatever happened to the window, so that the marks of a hidden or moved one do not
    // turn up in a later call.
    if (p.surface != nullptr) const_cast<Surface*>(p.surface)->TakeDirty(dirty_);
    if (old == placed_.end() || !(*old == p)) {
      if (old != placed_.end() && old->visible) damage.push_back(old->rect());
      if (p.visible) damage.push_back(p.rect());
    } else if (p.visible) {
      // From the surface's coordinates to the screen's: a left edge of 2 in a window at x 100
      // becomes 102.
      for (const auto& r : dirty_) damage.push_back(Offset(r, p.x, p.y));
    }
  }
  for (const auto& old : placed_) {
    bool gone = std::none_of(now.begin(), now.end(), [&](const Placement& p) { return p.hwnd == old.hwnd; });
    if (gone && old.visible) damage.push_back(old.rect());
  }
  // With nothing placed before, every visible window has just been added whole as new, so the
  // order does not matter.
  if (!sameOrder && !placed_.empty()) redrawAll_ = true;
  placed_.swap(now);
}

}  // namespace platform::hosts
