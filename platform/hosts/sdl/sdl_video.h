// SDL's video, started once in the process by whichever part first needs it
// (the SDL host, or the desktop windows another host hands over) and
// stopped by the one that started it.
#pragma once

#include <string>

namespace platform::sdl {

// Loads SDL and starts its video on the desktop's display: X11 when DISPLAY
// is set (only X11 when `needX11`, for a daemon's X window), Wayland when
// WAYLAND_DISPLAY is, or the driver SDL_VIDEODRIVER names. SDL on its own
// would fall back to an off-screen driver, and the saver would then run
// where nobody sees it. False, with one line in `error`, when none starts.
// True at once when the video runs already.
bool StartVideo(bool needX11, std::string& error);
bool VideoRunning();
// Stops SDL (all of it) when it was started.
void StopVideo();

}  // namespace platform::sdl
