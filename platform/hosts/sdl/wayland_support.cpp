/*
 * Puts two questions to the Wayland connection that SDL owns, reached through one of SDL's
 * windows. Both functions first get the display pointer and do nothing more without one. The first
 * only reads the error kept on the connection; the second waits for an answer from the compositor,
 * so it checks that error beforehand.
 */
#include "platform/hosts/sdl/wayland_support.h"

#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::sdl {

namespace {

// SDL's own connection, where `window` is on Wayland.
wl_display* WaylandDisplayOf(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  // SDL reads the version to know which layout of the struct the caller has, so it must be set
  // before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  return info.info.wl.display;
}

}  // namespace

void EndIfWaylandLost(SDL_Window* window) {
  wl_display* display = WaylandDisplayOf(window);
  if (display == nullptr) return;
  int error = wl_display_get_error(display);
  if (error == 0) return;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  std::string line = std::string("strolla2: the Wayland display ") + (name ? name : "") + " has gone away (" +
                     std::strerror(error) + ")\n";
  // Written straight to the descriptor, since _exit flushes no stdio buffers.
  [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

bool CompositorDecorates(SDL_Window* window) {
  wl_display* display = WaylandDisplayOf(window);
  if (display == nullptr || wl_display_get_error(display) != 0) return false;
  // The registry's globals, read on a queue of our own: SDL's events stay
  // SDL's to dispatch.
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (queue == nullptr || wrapper == nullptr) {
    if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
    if (queue != nullptr) wl_event_queue_destroy(queue);
    return false;
  }
  // A new proxy takes the queue of the one it is made from, so the queue is set on the wrapper
  // before the registry is asked for.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  bool found = false;
  static constexpr wl_registry_listener kListener{
      [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(wrapper);
  if (registry != nullptr) {
    wl_registry_add_listener(registry, &kListener, &found);
    // One round trip is enough: the compositor announces its present globals before it answers the
    // sync. If it fails early, `found` stays false.
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
  }
  wl_proxy_wrapper_destroy(wrapper);
  wl_event_queue_destroy(queue);
  return found;
}

}  // namespace platform::sdl
