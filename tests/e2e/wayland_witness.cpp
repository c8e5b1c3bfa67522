// Another program on the desktop, for the tests that want to know whether
// the saver keeps the keyboard from it:
//
//   wayland_witness
//
// One full-screen surface (xdg-shell), white, and a line on standard output
// for each thing the keyboard does to it: "enter" when it gets the keyboard,
// "leave" when it loses it, "key N" for each key pressed. It runs until it is
// ended, or ends with 1 when the compositor goes.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "xdg-shell-client-protocol.h"

namespace {

// Connects to the compositor, puts up one white full-screen surface and prints what the keyboard
// does to it. main hands one Witness to the registry, surface and toplevel listeners, and the
// callbacks leave there what main reads next: the globals after the roundtrip, the size and the
// configured flag after the first dispatch loop. Callbacks run only while main is inside
// wl_display_roundtrip or wl_display_dispatch, so nothing needs a lock. The pixel buffer has to
// wait for the first configure, since its size comes from there.
struct Witness {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  int width = 0;
  int height = 0;
  bool configured = false;
};

// Flushes after the line because standard output into a pipe is fully buffered, and a reader
// waiting for "enter" would otherwise not see it in time.
void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

const xdg_wm_base_listener kWmBase = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};

// The entries follow the protocol's order of events: keymap, enter, leave, key, modifiers, repeat
// info. The keymap's descriptor belongs to the client on arrival, so it is closed even though the
// map is not read.
const wl_keyboard_listener kKeyboard = {
    [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { Say("enter"); },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) { Say("leave"); },
    [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
      if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
      std::printf("key %u\n", key);
      std::fflush(stdout);
    },
    [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_seat_listener kSeat = {
    [](void* data, wl_seat* seat, std::uint32_t caps) {
      auto* w = static_cast<Witness*>(data);
      // A seat may announce its capabilities more than once; the null check keeps a second
      // keyboard object from printing each event twice.
      if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && w->keyboard == nullptr) {
        w->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(w->keyboard, &kKeyboard, w);
      }
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_registry_listener kRegistry = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
      auto* w = static_cast<Witness*>(data);
      const std::string_view is = interface;
      if (is == wl_compositor_interface.name) {
        // Version 4 is what wl_surface_damage_buffer in main needs; a surface inherits the version
        // of its compositor object.
        w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
      } else if (is == wl_shm_interface.name) {
        w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
      } else if (is == xdg_wm_base_interface.name) {
        w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(w->wmBase, &kWmBase, w);
      } else if (is == wl_seat_interface.name && w->seat == nullptr) {
        // The keyboard inherits this version. An offer of 9 binds 5, an offer of 3 binds 3, as
        // asking for more than is offered is a protocol error.
        w->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(w->seat, &kSeat, w);
      }
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

const xdg_toplevel_listener kToplevel = {
    [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
      auto* w = static_cast<Witness*>(data);
      // A size of 0 leaves the choice to the client, so the last real size is kept; main gives up
      // if none ever came.
      if (width > 0 && height > 0) {
        w->width = width;
        w->height = height;
      }
    },
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kXdgSurface = {[](void* data, xdg_surface* surface, std::uint32_t serial) {
  // This event closes a configure sequence, after the toplevel's own event, so width and height
  // are already stored when configured turns true.
  xdg_surface_ack_configure(surface, serial);
  static_cast<Witness*>(data)->configured = true;
}};

int Fail(const char* what) {
  std::fprintf(stderr, "wayland_witness: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("cannot connect to the Wayland display");
  Witness w;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &w);
  wl_display_roundtrip(display);
  if (w.compositor == nullptr || w.shm == nullptr || w.wmBase == nullptr) return Fail("the compositor lacks xdg-shell");
  wl_surface* surface = wl_compositor_create_surface(w.compositor);
  xdg_surface* xdg = xdg_wm_base_get_xdg_surface(w.wmBase, surface);
  xdg_surface_add_listener(xdg, &kXdgSurface, &w);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &w);
  xdg_toplevel_set_title(toplevel, "witness");
  xdg_toplevel_set_fullscreen(toplevel, nullptr);
  // This commit carries no buffer on purpose: it asks for the first configure, and attaching a
  // buffer before that is acknowledged is a protocol error.
  wl_surface_commit(surface);
  while (!w.configured) {
    if (wl_display_dispatch(display) < 0) return Fail("the compositor went away");
  }
  if (w.width <= 0 || w.height <= 0) return Fail("the compositor gave the surface no size");

  // Four bytes a pixel: 1920 by 1080 takes 8294400 bytes.
  const std::size_t bytes = static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height) * 4;
  const int fd = memfd_create("wayland_witness", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return Fail("no shared memory");
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return Fail("no shared memory");
  std::memset(pixels, 0xff, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, static_cast<std::int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w.width, w.height, w.width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, so the pool object can go at once.
  wl_shm_pool_destroy(pool);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage_buffer(surface, 0, 0, w.width, w.height);
  wl_surface_commit(surface);
  // Later configures (focus, size) are acknowledged and otherwise let be.
  while (wl_display_dispatch(display) >= 0) {
  }
  return Fail("the compositor went away");
}
