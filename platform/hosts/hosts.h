// The hosts the program can run on, chosen by name.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"

namespace platform {

// Creates the host named by STROLLA2_HOST ("headless", "sdl", "wayland"; by
// default Wayland where WAYLAND_DISPLAY names a compositor and neither
// SDL_VIDEODRIVER nor XSCREENSAVER_WINDOW asks for another, else sdl).
// On failure returns null and sets `error` to one line for the user.
std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error);

}  // namespace platform
