/*
 * Shows pop-ups on Wayland as subsurfaces of SDL's windows, over SDL's connection but with an
 * event queue of its own. Start binds the compositor's globals on that queue; Show then creates,
 * moves or redraws a pop-up, each frame in a fresh shared-memory buffer that lives until the
 * compositor releases it. Pointer events are gathered by the listeners and handed over when
 * TakePointer dispatches the queue, so it has to be called regularly. The display and the parent
 * surfaces belong to SDL and are never destroyed here.
 */
#include "platform/hosts/sdl/wayland_popups.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // the kernel's BTN_LEFT, BTN_RIGHT, BTN_MIDDLE
constexpr std::uint32_t kRightButton = 0x111;
constexpr std::uint32_t kMiddleButton = 0x112;

}  // namespace

// The protocol objects shared by all pop-ups. Each may be null, when Start gave up early or the
// compositor does not offer it, and the destructor tests for that.
struct WaylandPopups::Globals {
  wl_event_queue* queue = nullptr;
  // Stands for SDL's display but is set to our queue. Objects made through it, and those made from
  // them, inherit that queue, so their events stay out of SDL's.
  wl_display* wrapper = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  // The arrow over the pop-ups, from the desktop's cursor theme.
  wl_cursor_theme* cursors = nullptr;
  wl_surface* cursor = nullptr;
};

struct WaylandPopups::Popup {
  HWND hwnd = 0;
  wl_surface* surface = nullptr;
  wl_subsurface* subsurface = nullptr;
  wl_surface* parent = nullptr;
  int dx = 0;
  int dy = 0;
  // Width, height and scale describe the last frame that was drawn, in pixels after scaling; 0 by
  // 0 until one has been.
  int width = 0;
  int height = 0;
  int scale = 1;
  Rect ownerArea;  // the owner's window, from the pop-up's top left
};

// The callbacks libwayland calls. The registry's gets the Globals as its data, the others that use
// theirs get the WaylandPopups, so the pointer given with each listener must match the cast here.
struct PopupListeners {
  // One frame of a pop-up's pixels; the compositor hands it back when done
  // with it, and it is destroyed then.
  static void Release(void* data, wl_buffer* buffer) {
    auto& buffers = static_cast<WaylandPopups*>(data)->buffers_;
    // Taken off the list first, so that the destructor does not destroy it a second time.
    buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
    wl_buffer_destroy(buffer);
  }
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto& g = *static_cast<WaylandPopups::Globals*>(data);
    // Only the first global of each kind is bound. The version is the lower of what is offered and
    // what is used here: 6 offered binds 4, 3 offered binds 3.
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && g.compositor == nullptr) {
      g.compositor = static_cast<wl_compositor*>(
          wl_registry_bind(registry, name, &wl_compositor_interface, std::min<std::uint32_t>(version, 4)));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && g.subcompositor == nullptr) {
      g.subcompositor =
          static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && g.shm == nullptr) {
      g.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
      // The pointer takes its version from the seat. At 5 or below it sends no event that the
      // pointer listener has no function for.
      g.seat = static_cast<wl_seat*>(
          wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)));
    }
  }
  // libwayland ends the program when an event arrives for a null slot, so events of no interest
  // have empty functions.
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

  // May be called again when devices come and go; the test for null keeps it to one pointer.
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& self = *static_cast<WaylandPopups*>(data);
    auto& g = *self.globals_;
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && g.pointer == nullptr) {
      g.pointer = wl_seat_get_pointer(seat);
      static constexpr wl_pointer_listener kPointer{Enter, Leave,      Motion,   Button,       Axis,
                                                    Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};
      wl_pointer_add_listener(g.pointer, &kPointer, &self);
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  static void Report(WaylandPopups& self, PopupPointer::Kind kind, MouseButton button, wl_fixed_t x, wl_fixed_t y) {
    if (self.pointerOver_ == 0) return;
    // Wayland's fixed numbers count 256ths, so 2688 is 10.5 and is reported as 10, measured from
    // the pop-up's top left.
    self.pointer_.push_back({self.pointerOver_, kind, button, wl_fixed_to_int(x), wl_fixed_to_int(y)});
  }
  // The pointer hears every surface of the program; only the pop-ups' are its.
  static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
    auto& self = *static_cast<WaylandPopups*>(data);
    self.pointerOver_ = 0;
    // Kept because a button event carries no position; a click straight after entering, without
    // motion, uses this one.
    self.lastX_ = x;
    self.lastY_ = y;
    for (const auto& p : self.popups_)
      if (p->surface == surface) self.pointerOver_ = p->hwnd;
    // Over SDL's own surfaces the cursor is left to SDL.
    if (self.pointerOver_ == 0) return;
    ShowArrow(*self.globals_, pointer, serial);
    Report(self, PopupPointer::Kind::Motion, MouseButton::Left, x, y);
  }
  // A surface that sets no cursor has none over it.
  static void ShowArrow(WaylandPopups::Globals& g, wl_pointer* pointer, std::uint32_t serial) {
    // The theme is loaded when the pointer first enters a pop-up and then kept; a failed load is
    // tried again at the next entry.
    if (g.cursors == nullptr) {
      const char* size = std::getenv("XCURSOR_SIZE");
      // A size of "32" gives 32; unset, "abc" or "-5" gives 24.
      const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
      g.cursors = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, g.shm);
      if (g.cursors == nullptr) return;
      g.cursor = wl_compositor_create_surface(g.compositor);
    }
    wl_cursor* arrow = wl_cursor_theme_get_cursor(g.cursors, "left_ptr");
    if (arrow == nullptr || arrow->image_count == 0) arrow = wl_cursor_theme_get_cursor(g.cursors, "default");
    if (arrow == nullptr || arrow->image_count == 0) return;
    // Only the first image is shown, so an animated cursor stands still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = arrow->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) return;
    wl_surface_attach(g.cursor, buffer, 0, 0);
    wl_surface_damage(g.cursor, 0, 0, static_cast<std::int32_t>(image->width),
                      static_cast<std::int32_t>(image->height));
    wl_surface_commit(g.cursor);
    // The compositor accepts the cursor only with the serial of the pointer's latest entry, which
    // is why Enter passes it down.
    wl_pointer_set_cursor(pointer, serial, g.cursor, static_cast<std::int32_t>(image->hotspot_x),
                          static_cast<std::int32_t>(image->hotspot_y));
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<WaylandPopups*>(data)->pointerOver_ = 0;
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto& self = *static_cast<WaylandPopups*>(data);
    self.lastX_ = x;
    self.lastY_ = y;
    Report(self, PopupPointer::Kind::Motion, MouseButton::Left, x, y);
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    auto& self = *static_cast<WaylandPopups*>(data);
    MouseButton which = MouseButton::Left;
    if (button == kRightButton) {
      which = MouseButton::Right;
    } else if (button == kMiddleButton) {
      which = MouseButton::Middle;
    } else if (button != kLeftButton) {
      // Side buttons and the like are dropped rather than taken for the left one.
      return;
    }
    const auto kind =
        state == WL_POINTER_BUTTON_STATE_PRESSED ? PopupPointer::Kind::ButtonDown : PopupPointer::Kind::ButtonUp;
    Report(self, kind, which, self.lastX_, self.lastY_);
  }
  // Scrolling over a pop-up is not reported.
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
};

std::unique_ptr<WaylandPopups> WaylandPopups::Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return nullptr;
  }
  // From here on a plain return of null is enough to clean up, as the destructor frees whatever
  // has been made so far.
  std::unique_ptr<WaylandPopups> self(new WaylandPopups);
  self->display_ = info.info.wl.display;
  self->globals_ = std::make_unique<Globals>();
  Globals& g = *self->globals_;
  g.queue = wl_display_create_queue(self->display_);
  g.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(self->display_));
  if (g.queue == nullptr || g.wrapper == nullptr) return nullptr;
  // Has to come before the registry is requested, or its events would go to the default queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(g.wrapper), g.queue);
  g.registry = wl_display_get_registry(g.wrapper);
  static constexpr wl_registry_listener kRegistry{PopupListeners::Global, PopupListeners::GlobalRemove};
  wl_registry_add_listener(g.registry, &kRegistry, &g);
  // Waits until the compositor has announced its globals, so that the pointers tested next are
  // filled in.
  wl_display_roundtrip_queue(self->display_, g.queue);
  // A seat is not required: without one pop-ups still show but hear no pointer.
  if (g.compositor == nullptr || g.subcompositor == nullptr || g.shm == nullptr) return nullptr;
  if (g.seat != nullptr) {
    static constexpr wl_seat_listener kSeat{PopupListeners::Capabilities, PopupListeners::SeatName};
    wl_seat_add_listener(g.seat, &kSeat, self.get());
    // A second round trip is needed because the seat was bound only during the first; this one
    // brings its capabilities and so the pointer.
    wl_display_roundtrip_queue(self->display_, g.queue);
  }
  return self;
}

WaylandPopups::~WaylandPopups() {
  while (!popups_.empty()) Hide(popups_.back()->hwnd);
  if (globals_ == nullptr) return;
  // Nothing may be left on the queue that the compositor could still speak to.
  for (wl_buffer* buffer : buffers_) wl_buffer_destroy(buffer);
  Globals& g = *globals_;
  if (g.cursor != nullptr) wl_surface_destroy(g.cursor);
  if (g.cursors != nullptr) wl_cursor_theme_destroy(g.cursors);
  if (g.pointer != nullptr) {
    // A release tells the compositor too, but older versions do not know that request, so there
    // only the client's side is freed.
    if (wl_pointer_get_version(g.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
      wl_pointer_release(g.pointer);
    } else {
      wl_pointer_destroy(g.pointer);
    }
  }
  if (g.seat != nullptr) {
    if (wl_seat_get_version(g.seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
      wl_seat_release(g.seat);
    } else {
      wl_seat_destroy(g.seat);
    }
  }
  if (g.shm != nullptr) wl_shm_destroy(g.shm);
  if (g.subcompositor != nullptr) wl_subcompositor_destroy(g.subcompositor);
  if (g.compositor != nullptr) wl_compositor_destroy(g.compositor);
  if (g.registry != nullptr) wl_registry_destroy(g.registry);
  if (g.wrapper != nullptr) wl_proxy_wrapper_destroy(g.wrapper);
  // Comes after every object on the queue is gone, since a queue must not be destroyed while
  // proxies are attached to it.
  if (g.queue != nullptr) wl_event_queue_destroy(g.queue);
  // SDL's connection stays open, so the destroy requests are sent now instead of waiting for its
  // next flush.
  wl_display_flush(display_);
}

WaylandPopups::Popup* WaylandPopups::Find(HWND hwnd) {
  for (auto& p : popups_)
    if (p->hwnd == hwnd) return p.get();
  return nullptr;
}

void WaylandPopups::Show(HWND hwnd, SDL_Window* owner, int dx, int dy, const Surface& pixels, const Rect& area,
                         int scale, bool redraw) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (owner == nullptr || SDL_GetWindowWMInfo(owner, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return;
  }
  wl_surface* parent = info.info.wl.surface;
  Popup* popup = Find(hwnd);
  // A subsurface cannot change its parent, so a pop-up that moves to another owner is taken down
  // and made anew.
  if (popup != nullptr && popup->parent != parent) {
    Hide(hwnd);
    popup = nullptr;
  }
  Globals& g = *globals_;
  if (popup == nullptr) {
    auto fresh = std::make_unique<Popup>();
    fresh->hwnd = hwnd;
    fresh->parent = parent;
    fresh->surface = wl_compositor_create_surface(g.compositor);
    fresh->subsurface = wl_subcompositor_get_subsurface(g.subcompositor, fresh->surface, parent);
    // Its commits then take effect at once; in the default mode they would wait for the owner's
    // next commit.
    wl_subsurface_set_desync(fresh->subsurface);
    fresh->dx = dx + 1;  // so that the place below is set
    popups_.push_back(std::move(fresh));
    popup = popups_.back().get();
    redraw = true;
  }
  if (popup->dx != dx || popup->dy != dy) {
    popup->dx = dx;
    popup->dy = dy;
    wl_subsurface_set_position(popup->subsurface, dx, dy);
    // A subsurface's place is the parent's state, taken at its next commit.
    wl_surface_commit(parent);
  }
  const int width = area.width() * scale;
  const int height = area.height() * scale;
  // The old buffer no longer fits, so the pixels are drawn again even if the caller did not ask
  // for it.
  if (width != popup->width || height != popup->height || scale != popup->scale) redraw = true;
  // The pointer over the part above the owner is the owner's: a click there
  // leaves the keyboard where it is (weston gives it to the surface clicked).
  // Only what reaches past the owner's edges hears the pointer itself.
  int ownerWidth = 0;
  int ownerHeight = 0;
  SDL_GetWindowSize(owner, &ownerWidth, &ownerHeight);
  // A pop-up of 100 by 60 at (10, 50) in an owner of 200 by 80 gives (-10, -50, 190, 30): its
  // upper 30 rows lie over the owner and are cut from the input region, and the lower 30 hear the
  // pointer.
  const Rect ownerArea{-dx, -dy, ownerWidth - dx, ownerHeight - dy};
  const bool newInput = ownerArea != popup->ownerArea || width != popup->width || height != popup->height;
  if (newInput) {
    wl_region* input = wl_compositor_create_region(g.compositor);
    wl_region_add(input, 0, 0, width, height);
    wl_region_subtract(input, ownerArea.left, ownerArea.top, ownerArea.width(), ownerArea.height());
    // Takes effect only when the surface is committed, which Draw does along with a new frame, or
    // the last branch below when no frame was drawn.
    wl_surface_set_input_region(popup->surface, input);
    wl_region_destroy(input);
    popup->ownerArea = ownerArea;
  }
  // The size is stored only after a successful draw, so that after a failed one the next Show
  // still sees a difference and tries again.
  if (redraw && Draw(*popup, pixels, area, scale)) {
    popup->width = width;
    popup->height = height;
    popup->scale = scale;
  } else if (newInput) {
    wl_surface_commit(popup->surface);
  }
  wl_display_flush(display_);
}

// Makes a new buffer for every frame, since the compositor may still be reading the last one.
// Returns false, with nothing attached or committed, when the area is empty or the memory cannot
// be had.
bool WaylandPopups::Draw(Popup& popup, const Surface& pixels, const Rect& area, int scale) {
  const int width = area.width() * scale;
  const int height = area.height() * scale;
  if (width <= 0 || height <= 0) return false;
  const int stride = width * 4;
  // An area of 100 by 40 at scale 2 makes 200 by 80 pixels: 800 bytes a row, 64000 in all.
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("strolla2-popup", MFD_CLOEXEC);
  if (fd < 0) return false;
  // A new memfd has no length, and writing through a mapping beyond the end of its file would
  // raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return false;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  auto* out = static_cast<std::uint32_t*>(memory);
  const Rect shown = Intersect(area, pixels.bounds());
  // Each source pixel becomes a block of `scale` by `scale`: at scale 2, columns 0 and 1 both read
  // `area.left`. Places outside the surface become 0, which is black in this format.
  for (int y = 0; y < height; ++y) {
    const int sy = area.top + y / scale;
    for (int x = 0; x < width; ++x) {
      const int sx = area.left + x / scale;
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          shown.contains(sx, sy) ? pixels.row(sy)[sx] : 0;
    }
  }
  munmap(memory, size);
  wl_shm_pool* pool = wl_shm_create_pool(globals_->shm, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and the request carries its own copy of the
  // descriptor, so both can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener kBuffer{PopupListeners::Release};
  wl_buffer_add_listener(buffer, &kBuffer, this);
  // Listed until Release, so that the destructor can destroy those the compositor has not handed
  // back.
  buffers_.push_back(buffer);
  wl_surface_attach(popup.surface, buffer, 0, 0);
  wl_surface_damage(popup.surface, 0, 0, width, height);
  wl_surface_commit(popup.surface);
  return true;
}

// Does nothing for a window that has no pop-up. It erases from `popups_`, so it must not be called
// from a loop over that list.
void WaylandPopups::Hide(HWND hwnd) {
  auto it = std::find_if(popups_.begin(), popups_.end(), [&](const auto& p) { return p->hwnd == hwnd; });
  if (it == popups_.end()) return;
  wl_subsurface_destroy((*it)->subsurface);
  wl_surface_destroy((*it)->surface);
  wl_surface_commit((*it)->parent);
  // A click that arrives later must not be reported for a pop-up that is gone.
  if (pointerOver_ == hwnd) pointerOver_ = 0;
  popups_.erase(it);
  wl_display_flush(display_);
}

std::vector<HWND> WaylandPopups::HideOver(SDL_Window* owner) {
  std::vector<HWND> hidden;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (owner == nullptr || SDL_GetWindowWMInfo(owner, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return hidden;
  }
  for (const auto& p : popups_)
    if (p->parent == info.info.wl.surface) hidden.push_back(p->hwnd);
  // The handles were gathered first because each Hide changes the list they came from.
  for (HWND hwnd : hidden) Hide(hwnd);
  return hidden;
}

void WaylandPopups::TakePointer(std::vector<PopupPointer>& out) {
  // SDL reads the connection; what it read for this queue is handled here.
  wl_display_dispatch_queue_pending(display_, globals_->queue);
  // Added after what `out` already holds, in the order of arrival.
  out.insert(out.end(), pointer_.begin(), pointer_.end());
  pointer_.clear();
}

}  // namespace platform::sdl
