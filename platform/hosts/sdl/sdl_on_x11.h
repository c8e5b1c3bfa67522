// What SDL's windows need from the X server directly when SDL runs on X11,
// reached through SDL's own handles of them: the size of a daemon's window
// (SDL does not follow it), a firm grab of the keyboard and pointer for the
// saver, and set-up mode's stacking order kept as the layer's (a window the
// layer brings forward comes forward on the desktop too). Xlib stays inside
// sdl_on_x11.cpp.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

namespace platform::sdl {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The current size of `window`'s X window as the X server has it; nothing
// when the window no longer exists or SDL does not run on X11.
std::optional<WindowSize> QueryX11WindowSize(SDL_Window* window);

// From now on an X error about window `id` (drawing into it after its owner
// destroyed it) is noted instead of ending the program; other errors go to
// the handler that was in place.
void TolerateLossOf(unsigned long id);
// Whether such an error was seen.
bool WindowLost();
// Back to the handler that was in place before TolerateLossOf, with nothing
// noted (a host that goes leaves nothing to the next one).
void StopToleratingLoss();

// Whether `id` is a window on the X display named by DISPLAY, asked over a
// connection of its own, before SDL (which would end the program on a bad
// id) is given it.
bool X11WindowExists(unsigned long id);

// Gives `window` the keyboard focus and grabs keyboard and pointer; true when
// both grabs hold (false, for instance, while the window is not yet mapped).
bool GrabX11Input(SDL_Window* window);

// Asks the X server to tell us when parts of a daemon's window need drawing
// again (SDL asks for nothing on a window it did not create), so that a
// preview pane that was covered is drawn afresh.
void WatchExposures(SDL_Window* window);

bool IsX11(SDL_Window* window);

// What a desktop window offers the window manager, as the layer's styles
// give it (TopLevelView).
struct WindowOffer {
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool sizingFrame = false;
  bool dialog = false;
  bool modal = false;  // its owner waits, disabled, until it ends
  friend bool operator==(const WindowOffer&, const WindowOffer&) = default;
};

// Tells the window manager what `window` offers: the functions and
// decorations of _MOTIF_WM_HINTS (moving and closing always; resizing,
// minimising and maximising only as offered), _NET_WM_WINDOW_TYPE (a dialog or
// a normal window) and _NET_WM_STATE_MODAL. `mapped`: the window is shown
// already, and its state changes by asking the window manager. Nothing off X11.
void OfferToWindowManager(SDL_Window* window, const WindowOffer& offer, bool mapped);

// Notes the time of a key or button press among SDL's window-manager events
// (SDL_SYSWMEVENT) and hands it to the window it happened in as its
// _NET_WM_USER_TIME, by which window managers tell a window the user is
// working in from one that pushes itself forward.
void NoteUserTime(const SDL_SysWMmsg* message);

// Before `window` is first shown: the user's last press is its user time
// too, so that a window manager that guards the focus gives it to a dialog
// the user has just opened.
void InheritUserTime(SDL_Window* window);

// Asks the window manager to make `window` the active window, for the
// user's last press (a dialog just opened, or the modal dialog of a disabled
// owner the user clicked); `current` is our window that has the focus now,
// if any. `now`: the request answers what the window manager has just done
// (it gave the focus to a window that cannot take it), and carries the time
// of the moment rather than that of our last press, which it may not have
// seen. Nothing off X11.
void AskToActivate(SDL_Window* window, SDL_Window* current, bool now);

// Raises the windows in this order, bottom first, so that the last ends on
// top (a window manager may still keep a dialog above its owner). Nothing
// off X11.
void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst);

}  // namespace platform::sdl
