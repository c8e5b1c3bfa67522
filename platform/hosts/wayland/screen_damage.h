// What changed on the screen since the last frame, from the top-level
// windows: their own changed rectangles, and the whole of any window that
// came, went, moved or changed size.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/host.h"

namespace platform::wayland {

class ScreenDamage {
 public:
  // Appends to `damage` what changed since the last call (screen
  // coordinates), taking the windows' changed rectangles; true when a change
  // of stacking order means that everything is to be drawn again.
  bool Collect(const std::vector<TopLevelView>& tops, std::vector<Rect>& damage);
  // The next Collect counts every window as new.
  void Forget() { placed_.clear(); }

 private:
  struct Placement {
    HWND hwnd = 0;
    const Surface* surface = nullptr;
    Rect rect;
    bool visible = false;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  std::vector<Placement> placed_;
  std::vector<Placement> placing_;
  std::vector<Rect> dirty_;
};

// Overlapping rectangles become one, and more than `most` become their
// bounding box: fewer, larger updates cost less than many tiny ones.
void MergeDamage(std::vector<Rect>& rects, std::size_t most);

}  // namespace platform::wayland
