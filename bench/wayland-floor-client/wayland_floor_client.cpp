// What a saver at 20 ticks a second costs on Wayland at least, for
// bench/compare's Wayland floor row:
//
//   wayland-floor-client
//
// One full-screen surface (xdg-shell) with one shared-memory buffer, black,
// and then nothing but what every such saver has to do: sleep until the next
// whole multiple of 50 ms, write one rectangle of the size that strolla2's
// default text changes in a tick (moved one pixel along), damage it and
// commit. No frame callbacks, no second buffer, no toolkit. A key press ends
// it with status 0, the surface unmapped and destroyed before it disconnects.
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kTickMs = 50;
// About what the saver's default text puts on the screen in one tick.
constexpr int kWidth = 168;
constexpr int kHeight = 15;
constexpr std::uint32_t kInk = 0x3050c0;

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  int width = 0;
  int height = 0;
  bool configured = false;
  bool pressed = false;
};

const xdg_wm_base_listener kWmBase = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};

const wl_keyboard_listener kKeyboard = {
    [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
      if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<Client*>(data)->pressed = true;
    },
    [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_seat_listener kSeat = {
    [](void* data, wl_seat* seat, std::uint32_t caps) {
      auto* c = static_cast<Client*>(data);
      if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && c->keyboard == nullptr) {
        c->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(c->keyboard, &kKeyboard, c);
      }
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_registry_listener kRegistry = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
      auto* c = static_cast<Client*>(data);
      const std::string_view is = interface;
      if (is == wl_compositor_interface.name) {
        c->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
      } else if (is == wl_shm_interface.name) {
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
      } else if (is == xdg_wm_base_interface.name) {
        c->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(c->wmBase, &kWmBase, c);
      } else if (is == wl_seat_interface.name && c->seat == nullptr) {
        c->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(c->seat, &kSeat, c);
      }
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

const xdg_toplevel_listener kToplevel = {
    [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
      auto* c = static_cast<Client*>(data);
      if (width > 0 && height > 0) {
        c->width = width;
        c->height = height;
      }
    },
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kXdgSurface = {[](void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Client*>(data)->configured = true;
}};

int Fail(const char* what) {
  std::fprintf(stderr, "wayland-floor-client: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("cannot connect to the Wayland display");
  Client c;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &c);
  wl_display_roundtrip(display);
  if (c.compositor == nullptr || c.shm == nullptr || c.wmBase == nullptr) return Fail("the compositor lacks xdg-shell");
  wl_surface* surface = wl_compositor_create_surface(c.compositor);
  xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.wmBase, surface);
  xdg_surface_add_listener(xdg, &kXdgSurface, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
  xdg_toplevel_set_fullscreen(toplevel, nullptr);
  wl_surface_commit(surface);
  while (!c.configured) {
    if (wl_display_dispatch(display) < 0) return Fail("the compositor went away");
  }
  if (c.width <= 0 || c.height <= 0) return Fail("the compositor gave the surface no size");

  const std::size_t bytes = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4;
  const int fd = memfd_create("wayland-floor-client", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return Fail("no shared memory");
  auto* pixels = static_cast<std::uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  if (pixels == MAP_FAILED) return Fail("no shared memory");
  wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, static_cast<std::int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, c.width, c.height, c.width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // Zero memory is black: the first frame is the whole buffer as it is.
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage_buffer(surface, 0, 0, c.width, c.height);
  wl_surface_commit(surface);

  const int span = std::max(1, c.width - kWidth);
  const int y = std::max(0, c.height / 2 - kHeight);
  const int rows = std::min(kHeight, c.height - y);
  const int columns = std::min(kWidth, c.width);
  int x = 0;
  std::int64_t due = NowMs();
  while (!c.pressed) {
    wl_display_flush(display);
    const std::int64_t now = NowMs();
    if (now < due) {
      while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
      pollfd p{wl_display_get_fd(display), POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(due - now)) > 0) {
        if (wl_display_read_events(display) < 0) return Fail("the compositor went away");
      } else {
        wl_display_cancel_read(display);
      }
      if (wl_display_dispatch_pending(display) < 0) return Fail("the compositor went away");
      continue;
    }
    due += kTickMs * ((now - due) / kTickMs + 1);
    x = (x + 1) % span;
    // The old place goes black, the new one takes the ink: one rectangle.
    for (int row = 0; row < rows; ++row) {
      std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * c.width;
      line[(x + span - 1) % span] = 0;
      std::fill(line + x, line + std::min(c.width, x + columns), kInk);
    }
    const int left = x == 0 ? 0 : x - 1;
    wl_surface_damage_buffer(surface, left, y, std::min(columns + 1, c.width - left), rows);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_commit(surface);
  }
  // Gone the quickest way weston knows: unmapped (no close animation), the
  // toplevel destroyed (its black curtain with it), and all of that read by
  // the compositor before the socket closes: requests still unread at the
  // hang-up are dropped, and the surface then goes as a vanished client's.
  // The buffer stays a while, so that weston frees what it read of it (3 ms
  // and more at 4K) after it has drawn the desktop again, not before.
  wl_surface_attach(surface, nullptr, 0, 0);
  wl_surface_commit(surface);
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(xdg);
  wl_surface_destroy(surface);
  wl_display_roundtrip(display);
  usleep(300 * 1000);
  wl_display_disconnect(display);
  return 0;
}
