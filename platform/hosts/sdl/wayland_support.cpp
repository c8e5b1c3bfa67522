#include "platform/hosts/sdl/wayland_support.h"

#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::sdl {

void EndIfWaylandLost(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return;
  int error = wl_display_get_error(info.info.wl.display);
  if (error == 0) return;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  std::string line = std::string("strolla2: the Wayland display ") + (name ? name : "") + " has gone away (" +
                     std::strerror(error) + ")\n";
  [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

}  // namespace platform::sdl
