// What the environment asks of a real host, read once for whichever the
// table chooses: the daemon's window and the desktop scale.
#pragma once

#include <optional>
#include <string>

#include "platform/hosts/common/daemon_arguments.h"

namespace platform::hosts {

struct RealHostOptions {
  std::optional<unsigned long> daemonWindow;  // XSCREENSAVER_WINDOW, or the daemon's -window-id
  bool onRoot = false;                        // -root with no daemon's window: the root window itself
  std::optional<int> desktopScale;            // STROLLA2_SCALE
};

// False, with `error` one line for the user, when there is no display
// (neither DISPLAY nor WAYLAND_DISPLAY) or a value is not what it must be.
bool RealHostOptionsFromEnvironment(RealHostOptions& options, std::string& error);

// The same, with what a daemon's arguments after the saver's switch ask for
// (daemon_arguments.h): a window named there wins over the environment's,
// and -window leaves the environment's out.
bool RealHostOptionsFor(const DaemonArguments& daemon, RealHostOptions& options, std::string& error);

// Whether the variable is set to something.
bool EnvironmentHas(const char* name);

}  // namespace platform::hosts
