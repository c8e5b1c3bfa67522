#include "platform/hosts/hosts.h"

#include <cstdlib>
#include <string_view>

#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/wayland/create_wayland_host.h"

namespace platform {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The desktop's own display system: Wayland where a compositor is named and
// nothing asks for another (SDL_VIDEODRIVER, or a daemon's X window to draw
// into), even where an X server for older programs runs beside it: only the
// compositor can cover its own windows; X11 otherwise.
std::string_view DefaultHost() {
  if (Env("WAYLAND_DISPLAY").empty() || !Env("XSCREENSAVER_WINDOW").empty()) return "sdl";
  const std::string_view driver = Env("SDL_VIDEODRIVER");
  return driver.empty() || driver == "wayland" ? "wayland" : "sdl";
}

}  // namespace

std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error) {
  std::string_view chosen = Env("STROLLA2_HOST");
  if (chosen.empty()) chosen = DefaultHost();
  if (chosen == "headless") return CreateHeadlessHost(error);
  if (chosen == "sdl") return CreateSdlHost(error);
  if (chosen == "wayland") return CreateWaylandHost(error);
  error = "unknown STROLLA2_HOST \"" + std::string(chosen) + "\" (use \"sdl\", \"wayland\" or \"headless\")";
  return nullptr;
}

}  // namespace platform
