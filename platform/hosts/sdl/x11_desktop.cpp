#include "platform/hosts/sdl/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace platform::sdl {

float X11DisplayDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0.0f;
  float dpi = 0.0f;
  if (const char* xft = XGetDefault(display, "Xft", "dpi"); xft != nullptr) dpi = std::strtof(xft, nullptr);
  if (!(dpi > 0.0f)) {
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres > 0) dpi = static_cast<float>(DisplayWidth(display, screen)) * 25.4f / static_cast<float>(millimetres);
  }
  XCloseDisplay(display);
  return dpi;
}

void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst) {
  Display* display = nullptr;
  for (SDL_Window* window : bottomFirst) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) continue;
    display = info.info.x11.display;
    // A raise names no sibling, so it is good with a window manager that
    // has reparented the windows as well as without one.
    XRaiseWindow(display, info.info.x11.window);
  }
  if (display != nullptr) XFlush(display);
}

}  // namespace platform::sdl
