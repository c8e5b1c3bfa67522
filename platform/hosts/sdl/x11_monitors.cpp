/*
 * Gathers the monitor rectangles of an X display from two extensions and picks one of them for a
 * point. A query whose extension cannot serve gives an empty list, so the lists can be compared by
 * length alone, with the root's size as the last resort. Right and bottom edges lie one past the
 * last pixel.
 */
#include "platform/hosts/sdl/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <climits>
#include <cstdlib>

namespace platform::sdl {

namespace {

std::vector<Rect> RandrMonitors(Display* display) {
  std::vector<Rect> out;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return out;
  // XRRGetMonitors needs RandR 1.5: 1.4 is turned away here, 1.5 and 2.0 pass.
  if (major < 1 || (major == 1 && minor < 5)) return out;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  for (int i = 0; i < count; ++i) {
    const auto& m = monitors[i];
    if (m.width > 0 && m.height > 0) out.push_back({m.x, m.y, m.x + m.width, m.y + m.height});
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return out;
}

std::vector<Rect> XineramaMonitors(Display* display) {
  std::vector<Rect> out;
  int event = 0;
  int error = 0;
  if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return out;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i) {
    const auto& s = screens[i];
    if (s.width > 0 && s.height > 0) out.push_back({s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
  }
  if (screens != nullptr) XFree(screens);
  return out;
}

}  // namespace

std::vector<Rect> X11Monitors(Display* display) {
  std::vector<Rect> monitors = RandrMonitors(display);
  // Where Xinerama joins several X screens into one (Xephyr, Xorg with
  // +xinerama), RandR sees only the first of them: the longer list is right.
  std::vector<Rect> heads = XineramaMonitors(display);
  // On equal counts RandR's list stays.
  if (heads.size() > monitors.size()) monitors = std::move(heads);
  if (monitors.empty()) {
    int screen = DefaultScreen(display);
    monitors.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
  }
  return monitors;
}

// The list must not be empty, since front() is taken before the loop; X11Monitors keeps to that.
Rect MonitorAt(const std::vector<Rect>& monitors, int x, int y) {
  Rect best = monitors.front();
  long bestDistance = LONG_MAX;
  for (const auto& m : monitors) {
    if (m.contains(x, y)) return m;
    // Steps to the nearest pixel inside, 0 when within the span. With monitors {0, 0, 1920, 1080}
    // and {1920, 0, 3200, 1024}, the point (2000, 1050) is 81 + 0 from the first and 0 + 27 from
    // the second, which wins.
    long dx = x < m.left ? m.left - x : (x >= m.right ? x - m.right + 1 : 0);
    long dy = y < m.top ? m.top - y : (y >= m.bottom ? y - m.bottom + 1 : 0);
    // Strictly less, so a tie goes to the earlier monitor.
    if (dx + dy < bestDistance) {
      bestDistance = dx + dy;
      best = m;
    }
  }
  return best;
}

}  // namespace platform::sdl
