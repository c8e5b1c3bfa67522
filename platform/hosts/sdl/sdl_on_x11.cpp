#include "platform/hosts/sdl/sdl_on_x11.h"

#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

struct X11Handles {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<X11Handles> HandlesOf(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Handles{info.info.x11.display, info.info.x11.window};
}

// Asking about a window that another client may have destroyed must not end
// the program (Xlib's default handler exits), so errors are only counted
// while such a request runs.
int g_x11Errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_x11Errors;
  return 0;
}

unsigned long g_tolerated = 0;
bool g_lost = false;
XErrorHandler g_previousHandler = nullptr;

int TolerateErrorsOnWindow(Display* display, XErrorEvent* error) {
  bool aboutWindow = error->resourceid == g_tolerated &&
                     (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch);
  if (aboutWindow) {
    g_lost = true;
    return 0;
  }
  return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

}  // namespace

void TolerateLossOf(unsigned long id) {
  g_tolerated = id;
  g_lost = false;
  XErrorHandler previous = XSetErrorHandler(TolerateErrorsOnWindow);
  if (previous != TolerateErrorsOnWindow) g_previousHandler = previous;
}

bool WindowLost() { return g_lost; }

void StopToleratingLoss() {
  if (g_tolerated != 0) {
    // Someone who put a handler over ours keeps it.
    XErrorHandler current = XSetErrorHandler(g_previousHandler);
    if (current != TolerateErrorsOnWindow) XSetErrorHandler(current);
  }
  g_tolerated = 0;
  g_lost = false;
  g_previousHandler = nullptr;
}

bool IsX11(SDL_Window* window) { return HandlesOf(window).has_value(); }

std::optional<WindowSize> QueryX11WindowSize(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return std::nullopt;
  XSync(handles->display, False);
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  Status ok = XGetWindowAttributes(handles->display, handles->window, &attributes);
  XSync(handles->display, False);
  XSetErrorHandler(previous);
  if (ok == 0 || g_x11Errors != 0) return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
}

void WatchExposures(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return;
  XSync(handles->display, False);
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(handles->display, handles->window, &attributes) != 0) {
    XSelectInput(handles->display, handles->window, attributes.your_event_mask | ExposureMask);
  }
  XSync(handles->display, False);
  XSetErrorHandler(previous);
}

bool X11WindowExists(unsigned long id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  Status ok = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return ok != 0 && g_x11Errors == 0;
}

bool GrabX11Input(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return false;
  Display* display = handles->display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, handles->window, &attributes) == 0 || attributes.map_state != IsViewable) {
    return false;
  }
  XSetInputFocus(display, handles->window, RevertToParent, CurrentTime);
  int keyboard = XGrabKeyboard(display, handles->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  int pointer = XGrabPointer(display, handles->window, True, kPointerEvents, GrabModeAsync, GrabModeAsync,
                             handles->window, None, CurrentTime);
  XFlush(display);
  return keyboard == GrabSuccess && pointer == GrabSuccess;
}

void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst) {
  Display* display = nullptr;
  for (SDL_Window* window : bottomFirst) {
    auto handles = HandlesOf(window);
    if (!handles) continue;
    display = handles->display;
    // A raise names no sibling, so it is good with a window manager that
    // has reparented the windows as well as without one.
    XRaiseWindow(display, handles->window);
  }
  if (display != nullptr) XFlush(display);
}

}  // namespace platform::sdl
