/*
 * Turns pointer reports into motion events, leaving out repeats of the known position and echoes
 * of moves the host already knows about. Warped and Placed note such a position in a short queue,
 * Reported compares display reports with that queue, and what is left goes through Move.
 */
#include "platform/hosts/common/pointer_track.h"

#include <algorithm>

namespace platform::hosts {

namespace {
constexpr std::size_t kMaxWarps = 8;
std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

POINT PointerTrack::Position() const { return {Clamp16(x_), Clamp16(y_)}; }

void PointerTrack::Move(int x, int y, HWND window, std::deque<InputEvent>& out) {
  if (known_ && x == x_ && y == y_) return;
  known_ = true;
  x_ = x;
  y_ = y;
  InputEvent event;
  event.kind = InputEvent::Kind::MouseMove;
  event.x = x;
  event.y = y;
  event.window = window;
  out.push_back(event);
}

// New entries go to the back, so expiry only looks at the front. The unsigned subtraction keeps an
// age right when the tick count wraps.
bool PointerTrack::IsWarpEcho(int x, int y, std::uint32_t now) {
  while (!warps_.empty() && now - warps_.front().when > kWarpEchoMs) warps_.pop_front();
  for (auto it = warps_.begin(); it != warps_.end(); ++it) {
    if (it->x == x && it->y == y) {
      warps_.erase(warps_.begin(), it + 1);
      return true;
    }
  }
  return false;
}

void PointerTrack::Reported(int x, int y, HWND window, std::uint32_t now, std::deque<InputEvent>& out) {
  if (!IsWarpEcho(x, y, now)) Move(x, y, window, out);
}

void PointerTrack::Warped(int x, int y, std::uint32_t now, std::deque<InputEvent>& out) {
  // Noting a warp that goes nowhere could make a later real motion to that spot pass for its echo.
  if (!known_ || x != x_ || y != y_) {
    warps_.push_back({x, y, now});
    if (warps_.size() > kMaxWarps) warps_.pop_front();
  }
  Move(x, y, 0, out);
}

void PointerTrack::Placed(int x, int y, std::uint32_t now) {
  if (!known_ || x != x_ || y != y_) {
    warps_.push_back({x, y, now});
    if (warps_.size() > kMaxWarps) warps_.pop_front();
  }
  known_ = true;
  x_ = x;
  y_ = y;
}

}  // namespace platform::hosts
