/*
 * Turns environment variables, and a daemon's arguments where there are some, into the options a
 * real host starts with. Both entry points clear the options, then check the display, the daemon's
 * window and the scale in that order, stopping at the first failure so that the error holds one
 * message. A variable that is set but empty counts as unset throughout.
 */
#include "platform/hosts/common/host_options.h"

#include <cstdlib>

#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/common/window_id.h"

namespace platform::hosts {

namespace {

bool HaveDisplay(std::string& error) {
  if (EnvironmentHas("DISPLAY") || EnvironmentHas("WAYLAND_DISPLAY")) return true;
  error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (for a virtual screen set STROLLA2_HOST=headless)";
  return false;
}

bool ReadDaemonWindow(RealHostOptions& options, std::string& error) {
  if (!EnvironmentHas("XSCREENSAVER_WINDOW")) return true;
  // Cannot be null here, since EnvironmentHas has just found a value; the error message below
  // relies on that.
  const char* id = std::getenv("XSCREENSAVER_WINDOW");
  options.daemonWindow = ParseWindowId(id);
  if (options.daemonWindow) return true;
  error = std::string("XSCREENSAVER_WINDOW \"") + id + "\" is not a window id (hexadecimal 0x... or decimal)";
  return false;
}

bool ReadScale(RealHostOptions& options, std::string& error) {
  if (!EnvironmentHas("STROLLA2_SCALE")) return true;
  options.desktopScale = ParseDesktopScale(std::getenv("STROLLA2_SCALE"), error);
  return options.desktopScale.has_value();
}

}  // namespace

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool RealHostOptionsFromEnvironment(RealHostOptions& options, std::string& error) {
  options = {};
  return HaveDisplay(error) && ReadDaemonWindow(options, error) && ReadScale(options, error);
}

bool RealHostOptionsFor(const DaemonArguments& daemon, RealHostOptions& options, std::string& error) {
  using Target = DaemonArguments::Target;
  options = {};
  if (!HaveDisplay(error)) return false;
  // A window the arguments name (or -window, the saver's own) leaves the
  // environment's out, whatever it says.
  if (daemon.target != Target::Window && daemon.target != Target::OwnWindow && !ReadDaemonWindow(options, error)) {
    return false;
  }
  if (!ReadScale(options, error)) return false;
  if (daemon.target == Target::Window) options.daemonWindow = daemon.window;
  // Has to come after ReadDaemonWindow: with -root and a valid XSCREENSAVER_WINDOW, daemonWindow
  // is filled in and onRoot stays false, so the two are not both set.
  if (daemon.target == Target::Root) options.onRoot = !options.daemonWindow.has_value();
  return true;
}

}  // namespace platform::hosts
