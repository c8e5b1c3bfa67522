// What the SDL host needs from a Wayland connection directly: to know when
// the compositor has gone (SDL reports that as an ordinary quit, which would
// end the saver as if the user had stopped it), and whether it decorates
// windows itself. Wayland stays inside wayland_support.cpp.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// When `window` lives on a Wayland connection that has failed, ends the
// process at once with status 1 and one line on stderr, without touching
// the connection again (no destructors, no SDL_Quit). Otherwise returns.
void EndIfWaylandLost(SDL_Window* window);

// Whether the compositor of `window` draws title bars for its clients
// (xdg-decoration). False for a window that is not on Wayland.
bool CompositorDecorates(SDL_Window* window);

}  // namespace platform::sdl
