// What the environment asks of a real host, read once for whichever the
// table chooses: the daemon's window and the desktop scale.
#pragma once

#include <optional>
#include <string>

namespace platform::hosts {

struct RealHostOptions {
  std::optional<unsigned long> daemonWindow;  // XSCREENSAVER_WINDOW
  std::optional<int> desktopScale;            // STROLLA2_SCALE
};

// False, with `error` one line for the user, when there is no display
// (neither DISPLAY nor WAYLAND_DISPLAY) or a value is not what it must be.
bool RealHostOptionsFromEnvironment(RealHostOptions& options, std::string& error);

// Whether the variable is set to something.
bool EnvironmentHas(const char* name);

}  // namespace platform::hosts
