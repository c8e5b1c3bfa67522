// The hosts the layer can run on, by name.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// STROLLA2_SCREEN, STROLLA2_TIME and STROLLA2_SCRIPT configure it.
std::unique_ptr<Host> CreateHeadlessHost(std::string& error);
// Needs a display (DISPLAY or WAYLAND_DISPLAY); XSCREENSAVER_WINDOW names a
// window to draw into.
std::unique_ptr<Host> CreateSdlHost(std::string& error);

}  // namespace platform
