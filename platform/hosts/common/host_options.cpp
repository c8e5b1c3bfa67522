#include "platform/hosts/common/host_options.h"

#include <cstdlib>

#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/common/window_id.h"

namespace platform::hosts {

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool RealHostOptionsFromEnvironment(RealHostOptions& options, std::string& error) {
  options = {};
  if (!EnvironmentHas("DISPLAY") && !EnvironmentHas("WAYLAND_DISPLAY")) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (for a virtual screen set STROLLA2_HOST=headless)";
    return false;
  }
  if (EnvironmentHas("XSCREENSAVER_WINDOW")) {
    const char* id = std::getenv("XSCREENSAVER_WINDOW");
    options.daemonWindow = ParseWindowId(id);
    if (!options.daemonWindow) {
      error = std::string("XSCREENSAVER_WINDOW \"") + id + "\" is not a window id (hexadecimal 0x... or decimal)";
      return false;
    }
  }
  if (EnvironmentHas("STROLLA2_SCALE")) {
    options.desktopScale = ParseDesktopScale(std::getenv("STROLLA2_SCALE"), error);
    if (!options.desktopScale) return false;
  }
  return true;
}

}  // namespace platform::hosts
