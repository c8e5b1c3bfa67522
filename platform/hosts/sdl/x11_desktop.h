// What set-up mode's desktop windows need from the X server directly: the
// display's density, and their stacking order kept as the layer's (a window
// the layer brings forward comes forward on the desktop too).
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

// The dots per inch the X display on DISPLAY stands for: the desktop's
// Xft.dpi setting when it has one (what a desktop scaled for a dense
// display sets), else what its screen's size in millimetres gives; 0 when
// there is no X display.
float X11DisplayDpi();

// Raises the windows in this order, bottom first, so that the last ends on
// top (a window manager may still keep a dialog above its owner). Nothing
// off X11.
void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst);

}  // namespace platform::sdl
