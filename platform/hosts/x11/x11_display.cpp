#include "platform/hosts/x11/x11_display.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

namespace {

// Written before it is needed: the handler runs with the connection dead and
// must do no more than write and end.
char g_lostMessage[256] = "strolla2: the X display has gone away\n";
std::size_t g_lostLength = std::strlen(g_lostMessage);

[[noreturn]] void EndNow() {
  [[maybe_unused]] auto written = write(STDERR_FILENO, g_lostMessage, g_lostLength);
  // The documented exception to "no exit deep in the code": nothing may run
  // after this that could reach the connection.
  _exit(1);
}

int OnIoError(Display*) { EndNow(); }

Display* g_kept = nullptr;
unsigned long g_watched = 0;
bool g_watchedLost = false;
unsigned long g_errors = 0;
XErrorHandler g_otherHandler = nullptr;

// A request about a window that was destroyed meanwhile (SDL's, as a
// set-up window closes) is late, not wrong.
bool AboutAWindowGone(const XErrorEvent& error) {
  return error.error_code == BadWindow || error.error_code == BadDrawable;
}

int OnError(Display* display, XErrorEvent* error) {
  if (display != g_kept) {
    if (AboutAWindowGone(*error)) return 0;
    return g_otherHandler != nullptr ? g_otherHandler(display, error) : 0;
  }
  ++g_errors;
  if (g_watched != 0 && error->resourceid == g_watched) g_watchedLost = true;
  return 0;
}

}  // namespace

void EndProcessWhenDisplayLost(const std::string& displayName) {
  std::string line = "strolla2: the X display " + displayName + " has gone away\n";
  g_lostLength = std::min(line.size(), sizeof g_lostMessage);
  std::memcpy(g_lostMessage, line.data(), g_lostLength);
  XSetIOErrorHandler(OnIoError);
}

DisplayPtr OpenDisplay() { return DisplayPtr(XOpenDisplay(nullptr)); }

void KeepErrorsOf(Display* display, unsigned long watched) {
  g_kept = display;
  g_watched = watched;
  g_watchedLost = false;
  XErrorHandler previous = XSetErrorHandler(OnError);
  if (previous != OnError) g_otherHandler = previous;
}

bool WatchedWindowLost() { return g_watchedLost; }

void ForgetErrorsOf(Display* display) {
  if (display != g_kept) return;
  g_kept = nullptr;
  g_watched = 0;
  g_watchedLost = false;
}

X11ErrorTrap::X11ErrorTrap(Display*) : errorsBefore_(g_errors) {}

bool X11ErrorTrap::Caught() const { return g_errors != errorsBefore_; }

float X11DisplayDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0.0f;
  float dpi = 0.0f;
  if (const char* xft = XGetDefault(display, "Xft", "dpi"); xft != nullptr) dpi = std::strtof(xft, nullptr);
  if (!(dpi > 0.0f)) {
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres > 0)
      dpi = static_cast<float>(DisplayWidth(display, screen)) * 25.4f / static_cast<float>(millimetres);
  }
  XCloseDisplay(display);
  return dpi;
}

}  // namespace platform::x11
