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

// Raises the windows in this order, bottom first, so that the last ends on
// top (a window manager may still keep a dialog above its owner). Nothing
// off X11.
void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst);

}  // namespace platform::sdl
