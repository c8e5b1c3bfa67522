// The SDL host, and SDL's desktop windows for a host that hands its set-up
// windows over.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"
#include "platform/hosts/common/desktop_windows.h"
#include "platform/hosts/common/host_options.h"

namespace platform {

// On the desktop's display through SDL (XSCREENSAVER_WINDOW's window when
// `options` names one). On failure returns null and sets `error` to one line
// for the user.
std::unique_ptr<Host> CreateSdlHost(const hosts::RealHostOptions& options, std::string& error);

// Set-up mode's desktop windows through SDL, which loads when the first is shown.
std::unique_ptr<hosts::DesktopWindows> CreateSdlDesktop(const hosts::RealHostOptions& options);

}  // namespace platform
