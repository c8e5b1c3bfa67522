// The seat's keyboard and pointer as the layer's input. Keys go through
// xkbcommon with the keymap the compositor sends (and its compose table, for
// dead keys), and repeat as the compositor says keys repeat; the pointer is
// hidden over every surface of ours.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/host.h"

namespace platform::wayland {

class Seat {
 public:
  // Where a point of one of our surfaces lies on the layer's screen, or
  // nothing when the surface is none of ours.
  using Locate = std::function<std::optional<POINT>(wl_surface*, double x, double y)>;
  // `out` gets the events: pointer positions already on the layer's screen.
  Seat(wl_seat* seat, Locate locate, std::vector<InputEvent>& out);
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;
  ~Seat();

  // When a held key repeats next (milliseconds of `now`'s clock), if one does.
  std::optional<std::uint32_t> NextRepeat() const;
  // Sends the repeats that are due at `now`.
  void Repeat(std::uint32_t now);
  // The clock the repeats keep, set by the host.
  void SetClock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }

  // The seat has (or has no longer) a keyboard or a pointer.
  void Capabilities(std::uint32_t caps);
  // The compositor's handlers (public for its listeners).
  void Keymap(std::uint32_t format, int fd, std::uint32_t size);
  void Key(std::uint32_t key, std::uint32_t state);
  void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  void RepeatInfo(std::int32_t rate, std::int32_t delay);
  void KeyboardLeft();
  void PointerEntered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeft();
  void PointerMoved(wl_fixed_t x, wl_fixed_t y);
  void Button(std::uint32_t button, std::uint32_t state);

 private:
  void Press(xkb_keycode_t code, bool repeat);

  wl_seat* seat_;
  Locate locate_;
  std::vector<InputEvent>& out_;
  std::function<std::uint32_t()> clock_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  // Repeating: the key held, when it next repeats, and how fast.
  xkb_keycode_t repeatKey_ = 0;
  std::uint32_t repeatDue_ = 0;
  std::int32_t repeatRate_ = 25;    // a second
  std::int32_t repeatDelay_ = 600;  // milliseconds
  wl_surface* pointerSurface_ = nullptr;
  POINT pointerAt_{};
};

}  // namespace platform::wayland
