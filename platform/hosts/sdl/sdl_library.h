// SDL2 loaded at run time, when the host first needs it: set-up mode's
// desktop windows, Wayland, an X server whose pixels are not drawn directly.
// X11 saver mode goes through Xlib alone, and starts without SDL's fifty-odd
// libraries (sound, D-Bus, Wayland ...) to map and relocate.
//
// The host calls SDL's functions as declared in SDL.h; sdl_library.cpp
// defines each of them as a call into the loaded library, so that nothing is
// linked to SDL2 itself.
#pragma once

#include <string>

namespace platform::sdl {

// Loads SDL2 (once); false, with one line in `error`, when it cannot be
// loaded or is older than the headers the host was built with. No SDL
// function may be called before this has returned true.
bool LoadSdl(std::string& error);
bool SdlLoaded();

}  // namespace platform::sdl
