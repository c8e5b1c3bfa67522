// The pointer as a real host reports it: one motion event for each new
// position, and none for the display's late report of a position the layer
// itself moved the pointer to (SetCursorPos), which would seem to move it back.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/base/host.h"

namespace platform::hosts {

inline constexpr std::uint32_t kWarpEchoMs = 1000;

class PointerTrack {
 public:
  // Queues a motion to (x, y) unless the pointer is known to be there.
  void Move(int x, int y, HWND window, std::deque<InputEvent>& out);
  // A motion the display reported at `now`: the echo of a recent warp is
  // dropped (with the warps before it), anything else is a Move.
  void Reported(int x, int y, HWND window, std::uint32_t now, std::deque<InputEvent>& out);
  // The host moved the pointer to (x, y) at `now`: the motion is reported at
  // once, and the display's report of it later dropped.
  void Warped(int x, int y, std::uint32_t now, std::deque<InputEvent>& out);
  // The display moved the pointer to (x, y) by itself at `now` (a screen
  // that shrank under it): known to be there with no motion, and the
  // display's report of it later dropped.
  void Placed(int x, int y, std::uint32_t now);

  bool known() const { return known_; }
  // Where the last motion put it, in the platform's 16-bit coordinates.
  POINT Position() const;
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  bool IsWarpEcho(int x, int y, std::uint32_t now);

  bool known_ = false;
  int x_ = 0;
  int y_ = 0;
  struct Warp {
    int x = 0;
    int y = 0;
    std::uint32_t when = 0;
  };
  std::deque<Warp> warps_;  // positions warped to, until the display reports them
};

}  // namespace platform::hosts
