// The Wayland host: saver mode spoken to the compositor directly.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"

namespace platform {

// Connects to WAYLAND_DISPLAY. On failure returns null and sets `error` to
// one line for the user.
std::unique_ptr<Host> CreateWaylandHost(std::string& error);

}  // namespace platform
