/*
 * Picks one monitor of a desktop as the screen and converts desktop positions to that monitor's
 * coordinates. Reported geometry becomes rectangles in MonitorRects, the ScreenLayout constructor
 * chooses among them with MonitorAt, and Update chooses again when the list changes. Both put the
 * whole desktop in place of an empty list, because MonitorAt reads the first entry without
 * checking. A default-constructed layout has no monitors, so ToScreen must wait for one of them.
 */
#include "platform/hosts/common/monitors.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform::hosts {

namespace {

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

long Area(const Rect& r) { return r.empty() ? 0 : static_cast<long>(r.width()) * r.height(); }

}  // namespace

std::vector<Rect> MonitorRects(const std::vector<MonitorGeometry>& geometry) {
  std::vector<Rect> out;
  for (const auto& m : geometry) {
    if (m.width > 0 && m.height > 0) out.push_back({m.x, m.y, m.x + m.width, m.y + m.height});
  }
  return out;
}

Rect MonitorAt(const std::vector<Rect>& monitors, int x, int y) {
  Rect best = monitors.front();
  long bestDistance = LONG_MAX;
  for (const auto& m : monitors) {
    if (m.contains(x, y)) return m;
    // Right and bottom edges are exclusive, hence the + 1: for a monitor from 0 to 640, x = 640 is
    // 1 away and x = 650 is 11. The two axes are added, and on a tie the monitor listed first
    // wins.
    long dx = x < m.left ? m.left - x : (x >= m.right ? x - m.right + 1 : 0);
    long dy = y < m.top ? m.top - y : (y >= m.bottom ? y - m.bottom + 1 : 0);
    if (dx + dy < bestDistance) {
      bestDistance = dx + dy;
      best = m;
    }
  }
  return best;
}

ScreenLayout::ScreenLayout(std::vector<Rect> monitors, const Rect& desktop, int pointerX, int pointerY)
    : monitors_(std::move(monitors)) {
  if (monitors_.empty()) monitors_.push_back(desktop);
  screen_ = MonitorAt(monitors_, pointerX, pointerY);
}

POINT ScreenLayout::ToScreen(int desktopX, int desktopY) const {
  const Rect on = MonitorAt(monitors_, desktopX, desktopY);
  int x = desktopX - on.left;
  int y = desktopY - on.top;
  // Only an offset taken from another monitor is clamped: with a screen 1280 wide, an offset of
  // 1500 on a wider neighbour becomes 1279.
  if (!(on == screen_)) {
    x = std::clamp(x, 0, std::max(0, screen_.width() - 1));
    y = std::clamp(y, 0, std::max(0, screen_.height() - 1));
  }
  return {Clamp16(x), Clamp16(y)};
}

POINT ScreenLayout::ClampToScreen(int x, int y) const {
  return {Clamp16(std::clamp(x, 0, std::max(0, screen_.width() - 1))),
          Clamp16(std::clamp(y, 0, std::max(0, screen_.height() - 1)))};
}

bool ScreenLayout::Update(std::vector<Rect> monitors, const Rect& desktop) {
  if (monitors.empty()) monitors.push_back(desktop);
  const Rect before = screen_;
  auto same = std::find(monitors.begin(), monitors.end(), before);
  if (same != monitors.end()) {
    screen_ = *same;
  } else {
    // The monitor that now shows most of where the screen was: the same
    // output at another size or place. None: the screen's went away.
    auto most = std::max_element(monitors.begin(), monitors.end(), [&](const Rect& a, const Rect& b) {
      return Area(Intersect(a, before)) < Area(Intersect(b, before));
    });
    // max_element names a monitor even when none overlaps the old screen, so the overlap has to be
    // checked before its answer is used.
    screen_ = Area(Intersect(*most, before)) > 0 ? *most : monitors.front();
  }
  monitors_ = std::move(monitors);
  return !(screen_ == before);
}

}  // namespace platform::hosts
