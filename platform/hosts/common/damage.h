// What changed on the screen since the last present: where each top-level
// was then, what its surface marked changed since, merged into few
// rectangles. Every real host sends only these.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/host.h"

namespace platform::hosts {

inline constexpr std::size_t kMaxDamageRects = 16;

// Where a top-level was when it was last presented.
struct Placement {
  HWND hwnd = 0;
  const Surface* surface = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = false;
  Rect rect() const { return {x, y, x + width, y + height}; }
  friend bool operator==(const Placement&, const Placement&) = default;
};

Placement PlacementOf(const TopLevelView& top);

// Overlapping rectangles become one, and a list longer than kMaxDamageRects
// becomes its bounding box.
void MergeDamage(std::vector<Rect>& rects);

// The changed rectangles of a surface the layer hands out, taken.
std::vector<Rect> TakeDirty(const Surface* surface);

class DamageTracker {
 public:
  // Appends to `damage` (screen coordinates) what changed since the last
  // call: the whole old and new place of a window that appeared, went,
  // moved, resized or was shown or hidden, and the changed rectangles of the
  // others. Takes every surface's changed rectangles. A change in stacking
  // order asks for everything (TakeRedrawAll).
  void CollectDamage(const std::vector<TopLevelView>& tops, std::vector<Rect>& damage);
  // The next CollectDamage counts every window as new (the host's window
  // was made afresh).
  void Forget() { placed_.clear(); }
  void RedrawAll() { redrawAll_ = true; }
  // Whether everything is to be drawn again; asked once, it is no longer.
  bool TakeRedrawAll() {
    const bool all = redrawAll_;
    redrawAll_ = false;
    return all;
  }

 private:
  std::vector<Placement> placed_;
  // Working space, kept from one tick to the next so that a tick allocates nothing.
  std::vector<Placement> placing_;
  std::vector<Rect> dirty_;
  bool redrawAll_ = true;
};

}  // namespace platform::hosts
