#include "platform/hosts/hosts.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/hosts/common/host_options.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/x11/create_x11_host.h"

namespace platform {

namespace {

// X11 saver mode through Xlib, set-up mode's dialogs through SDL.
std::unique_ptr<Host> X11Host(const hosts::RealHostOptions& options, std::string& error) {
  return CreateX11Host(options, CreateSdlDesktop(options), error);
}

// Saver mode on Wayland: SDL's full-screen window with its renderer.
std::unique_ptr<Host> WaylandHost(const hosts::RealHostOptions& options, std::string& error) {
  return CreateSdlHost(options, error);
}

// The display the environment points at. An X server whose pixels the X11
// host does not draw directly (or one that does not answer it) is SDL's,
// which then says what is wrong.
std::unique_ptr<Host> RealDisplay(const hosts::RealHostOptions& options, std::string& error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool sdlDriverSet = driver != nullptr && *driver != '\0';
  if (hosts::EnvironmentHas("DISPLAY") && (!sdlDriverSet || std::string_view(driver) == "x11")) {
    std::string why;
    if (auto host = X11Host(options, why)) return host;
    return CreateSdlHost(options, error);
  }
  if (hosts::EnvironmentHas("WAYLAND_DISPLAY") && (!sdlDriverSet || std::string_view(driver) == "wayland")) {
    return WaylandHost(options, error);
  }
  return CreateSdlHost(options, error);
}

using RealHostFactory = std::unique_ptr<Host> (*)(const hosts::RealHostOptions&, std::string&);

struct RealHostEntry {
  std::string_view name;
  RealHostFactory create;
};

constexpr RealHostEntry kRealHosts[] = {
    {"", RealDisplay},
    {"sdl", RealDisplay},
    {"x11", X11Host},
    {"wayland", WaylandHost},
};

}  // namespace

std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error) {
  const char* value = std::getenv("STROLLA2_HOST");
  const std::string_view name = value != nullptr ? value : "";
  if (name == "headless") return CreateHeadlessHost(error);
  for (const auto& entry : kRealHosts) {
    if (entry.name != name) continue;
    hosts::RealHostOptions options;
    if (!hosts::RealHostOptionsFromEnvironment(options, error)) return nullptr;
    return entry.create(options, error);
  }
  error = "unknown STROLLA2_HOST \"" + std::string(name) + "\" (use \"x11\", \"wayland\", \"headless\" or none)";
  return nullptr;
}

}  // namespace platform
