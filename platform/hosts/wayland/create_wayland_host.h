// The Wayland host: saver mode spoken to the compositor directly, set-up
// mode's desktop windows handed to the part that shows them.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"
#include "platform/hosts/common/desktop_windows.h"

namespace platform {

// On the compositor named by WAYLAND_DISPLAY. `desktop` shows set-up mode's
// windows; without it there are none. On failure returns null and sets
// `error` to one line for the user.
std::unique_ptr<Host> CreateWaylandHost(std::unique_ptr<hosts::DesktopWindows> desktop, std::string& error);

}  // namespace platform
