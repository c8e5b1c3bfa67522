#include "platform/hosts/x11/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/hosts/common/monitors.h"

namespace platform::x11 {

namespace {

std::vector<Rect> RandrMonitors(Display* display) {
  std::vector<hosts::MonitorGeometry> out;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return {};
  if (major < 1 || (major == 1 && minor < 5)) return {};
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  for (int i = 0; i < count; ++i) {
    const auto& m = monitors[i];
    out.push_back({m.x, m.y, m.width, m.height});
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return hosts::MonitorRects(out);
}

std::vector<Rect> XineramaMonitors(Display* display) {
  std::vector<hosts::MonitorGeometry> out;
  int event = 0;
  int error = 0;
  if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return {};
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i) {
    const auto& s = screens[i];
    out.push_back({s.x_org, s.y_org, s.width, s.height});
  }
  if (screens != nullptr) XFree(screens);
  return hosts::MonitorRects(out);
}

}  // namespace

std::vector<Rect> X11Monitors(Display* display) {
  std::vector<Rect> monitors = RandrMonitors(display);
  // Where Xinerama joins several X screens into one (Xephyr, Xorg with
  // +xinerama), RandR sees only the first of them: the longer list is right.
  std::vector<Rect> heads = XineramaMonitors(display);
  if (heads.size() > monitors.size()) monitors = std::move(heads);
  if (monitors.empty()) {
    int screen = DefaultScreen(display);
    monitors.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
  }
  return monitors;
}

}  // namespace platform::x11
