/*
 * Finds the rectangles of the monitors on an X display and tells which events mean that they may
 * have changed. X11Monitors asks RandR and Xinerama and falls back to the root window's area.
 * WatchMonitors selects the events and returns RandR's event base, which the caller keeps and
 * passes to MonitorsChanged with each event.
 */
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
  // XRRGetMonitors came with RandR 1.5; an older server gives an empty list, which leaves the
  // choice to Xinerama or the root window.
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

Rect RootArea(Display* display) {
  XWindowAttributes root{};
  // The server's answer is the root's present size; the fallback uses the sizes Xlib holds for the
  // connection.
  if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) == 0) {
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  }
  return {0, 0, root.width, root.height};
}

int WatchMonitors(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  // XSelectInput replaces this client's whole mask on the root, so what was selected before is
  // added back in.
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  int event = 0;
  int error = 0;
  if (!XRRQueryExtension(display, &event, &error)) return 0;
  XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  return event;
}

bool MonitorsChanged(XEvent& event, int randrEvents) {
  const bool rootResized = event.type == ConfigureNotify &&
                           event.xconfigure.window == RootWindow(event.xany.display, DefaultScreen(event.xany.display));
  // Extension events are numbered from the base: with a base of 89, types 89 and 90 match. Without
  // RandR the base is 0, and the first test keeps core event numbers from matching.
  const bool randr =
      randrEvents != 0 && (event.type == randrEvents + RRScreenChangeNotify || event.type == randrEvents + RRNotify);
  return rootResized || randr;
}

std::vector<Rect> X11Monitors(Display* display) {
  std::vector<Rect> monitors = RandrMonitors(display);
  // Where Xinerama joins several X screens into one (Xephyr, Xorg with
  // +xinerama), RandR sees only the first of them: the longer list is right.
  std::vector<Rect> heads = XineramaMonitors(display);
  // On equal counts RandR's list stays.
  if (heads.size() > monitors.size()) monitors = std::move(heads);
  if (monitors.empty()) monitors.push_back(RootArea(display));
  return monitors;
}

}  // namespace platform::x11
