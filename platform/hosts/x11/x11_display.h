// The X connection of X11 saver mode, what happens when any X connection of
// the process is lost, and what the desktop on DISPLAY says of its density.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace platform::x11 {

// From now on a lost X connection (the server ended, the user logged out)
// ends the process at once with status 1 and one line on stderr naming
// `displayName`. Nothing touches the dead connection again: Xlib's own
// handler would call exit(), whose clean-up reaches SDL's windows on it.
// Called again after SDL starts its video, which may install a handler of
// its own.
void EndProcessWhenDisplayLost(const std::string& displayName);

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens the display named by DISPLAY; null when it does not answer.
DisplayPtr OpenDisplay();

// X errors on `display` never end the program (Xlib's default handler would):
// they are counted, and an error about `watched` (a daemon's window that its
// owner destroyed) is noted. On other connections (SDL's) an error about a
// window or drawable that no longer exists is dropped (SDL may still send to
// a set-up window that has just been destroyed); other errors go to the
// handler that was in place.
void KeepErrorsOf(Display* display, unsigned long watched = 0);
bool WatchedWindowLost();
// Before `display` closes: its errors are no longer kept, and what was noted
// of them is forgotten.
void ForgetErrorsOf(Display* display);

// Whether an error arrived on the connection given to KeepErrorsOf while the
// trap existed (after an XSync).
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  bool Caught() const;

 private:
  unsigned long errorsBefore_;
};

// The dots per inch the X display on DISPLAY stands for: the desktop's
// Xft.dpi setting when it has one (what a desktop scaled for a dense
// display sets), else what its screen's size in millimetres gives; 0 when
// there is no X display.
float X11DisplayDpi();

}  // namespace platform::x11
