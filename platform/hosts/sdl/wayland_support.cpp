#include "platform/hosts/sdl/wayland_support.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::sdl {

namespace {

// Wayland's client library is SDL's to load, and loaded when SDL runs on
// Wayland: its error check is taken from there.
int DisplayError(wl_display* display) {
  using GetError = int (*)(wl_display*);
  static const auto getError = [] {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    return library != nullptr ? reinterpret_cast<GetError>(dlsym(library, "wl_display_get_error")) : nullptr;
  }();
  return getError != nullptr ? getError(display) : 0;
}

}  // namespace

void EndIfWaylandLost(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return;
  int error = DisplayError(info.info.wl.display);
  if (error == 0) return;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  std::string line = std::string("strolla2: the Wayland display ") + (name ? name : "") + " has gone away (" +
                     std::strerror(error) + ")\n";
  [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

}  // namespace platform::sdl
