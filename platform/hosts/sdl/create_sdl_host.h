// The SDL host, the real display.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"

namespace platform {

// Needs a display (DISPLAY or WAYLAND_DISPLAY); XSCREENSAVER_WINDOW names a
// window to draw into. On failure returns null and sets `error` to one line
// for the user.
std::unique_ptr<Host> CreateSdlHost(std::string& error);

}  // namespace platform
