#include "platform/hosts/hosts.h"

#include <cstdlib>
#include <string_view>

#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/host_options.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/wayland/create_wayland_host.h"
#include "platform/hosts/x11/create_x11_host.h"

namespace platform {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// X11 saver mode through Xlib, set-up mode's dialogs through SDL.
std::unique_ptr<Host> X11Host(const hosts::RealHostOptions& options, std::string& error) {
  return CreateX11Host(options, CreateSdlDesktop(options), error);
}

// Wayland saver mode through the protocol, set-up mode's dialogs through SDL.
std::unique_ptr<Host> WaylandHost(const hosts::RealHostOptions& options, std::string& error) {
  return CreateWaylandHost(CreateSdlDesktop(options), error);
}

// X11 where DISPLAY is set and SDL_VIDEODRIVER, if set, does not ask for
// another; an X server whose pixels the X11 host does not draw directly (or
// one that does not answer it) is SDL's, which then says what is wrong; SDL
// elsewhere.
std::unique_ptr<Host> X11OrSdl(const hosts::RealHostOptions& options, std::string& error) {
  const std::string_view driver = Env("SDL_VIDEODRIVER");
  if (!Env("DISPLAY").empty() && (driver.empty() || driver == "x11")) {
    std::string why;
    if (auto host = X11Host(options, why)) return host;
  }
  return CreateSdlHost(options, error);
}

// The desktop's own display system: Wayland where a compositor is named and
// nothing asks for another (SDL_VIDEODRIVER, or a daemon's X window to draw
// into, or its root), even where an X server for older programs runs beside it: only the
// compositor can cover its own windows; X11 otherwise.
std::unique_ptr<Host> RealDisplay(const hosts::RealHostOptions& options, std::string& error) {
  const std::string_view driver = Env("SDL_VIDEODRIVER");
  if (!Env("WAYLAND_DISPLAY").empty() && !options.daemonWindow && !options.onRoot &&
      (driver.empty() || driver == "wayland")) {
    return WaylandHost(options, error);
  }
  return X11OrSdl(options, error);
}

using RealHostFactory = std::unique_ptr<Host> (*)(const hosts::RealHostOptions&, std::string&);

struct RealHostEntry {
  std::string_view name;
  RealHostFactory create;
};

constexpr RealHostEntry kRealHosts[] = {
    {"", RealDisplay},
    {"x11", X11Host},
    {"wayland", WaylandHost},
    // The name of the real display from before there was a host per
    // display system: X11 or SDL, never the Wayland host.
    {"sdl", X11OrSdl},
};

}  // namespace

std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error) {
  return CreateHostFromEnvironment(hosts::DaemonArguments{}, error);
}

std::unique_ptr<Host> CreateHostFromEnvironment(const hosts::DaemonArguments& daemon, std::string& error) {
  const std::string_view name = Env("STROLLA2_HOST");
  if (name == "headless") return CreateHeadlessHost(error);
  for (const auto& entry : kRealHosts) {
    if (entry.name != name) continue;
    hosts::RealHostOptions options;
    if (!hosts::RealHostOptionsFor(daemon, options, error)) return nullptr;
    return entry.create(options, error);
  }
  error =
      "unknown STROLLA2_HOST \"" + std::string(name) + "\" (use \"x11\", \"wayland\", \"sdl\", \"headless\" or none)";
  return nullptr;
}

int QuitSignalReceived() { return hosts::QuitSignalReceived(); }

}  // namespace platform
