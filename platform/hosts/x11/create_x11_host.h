// The X11 host: saver mode straight through Xlib, set-up mode's desktop
// windows handed to the part that shows them.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"
#include "platform/hosts/common/desktop_windows.h"
#include "platform/hosts/common/host_options.h"

namespace platform {

// On the X display named by DISPLAY (into the daemon's window when
// `options` names one). Null when the display does not answer, the daemon's
// window is not a window there, or its pixels are of a kind this host does
// not draw directly: `error` then says which, and another host (SDL's) may
// still serve. `desktop` shows set-up mode's windows; without it there are
// none.
std::unique_ptr<Host> CreateX11Host(const hosts::RealHostOptions& options,
                                    std::unique_ptr<hosts::DesktopWindows> desktop, std::string& error);

}  // namespace platform
