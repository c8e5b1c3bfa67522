// The hosts the program can run on, chosen by name.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"

namespace platform {

// Creates the host named by STROLLA2_HOST: "headless", "x11", "wayland", or
// none (or "sdl", the name it had before there were more) for the real
// display the environment points at: X11 when DISPLAY is set (and
// SDL_VIDEODRIVER, when set, says x11), else Wayland. On failure returns
// null and sets `error` to one line for the user.
std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error);

}  // namespace platform
