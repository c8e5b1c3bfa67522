/*
 * Turns what the compositor says of one seat's keyboard and pointer into InputEvents, appended to
 * a vector the owner lends and empties. The listener tables pass each Wayland event to a Seat
 * method while the connection dispatches. Keys go through the xkb state, which Keymap builds and
 * Modifiers keeps current, and presses also through the compose state for their text. Wayland
 * leaves key repeat to the client, so the owner asks NextRepeat how long it may wait and calls
 * Repeat when that time comes.
 */
#include "platform/hosts/wayland/wayland_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/hosts/common/typed_text.h"
#include "platform/hosts/wayland/wayland_keys.h"

namespace platform::wayland {

namespace {

// Linux's button codes (linux/input-event-codes.h).
constexpr std::uint32_t kButtonLeft = 0x110;
constexpr std::uint32_t kButtonRight = 0x111;
constexpr std::uint32_t kButtonMiddle = 0x112;

Seat* Of(void* data) { return static_cast<Seat*>(data); }

// The entries stand in the protocol's order: keymap, enter, leave, key, modifiers, repeat info.
// Enter is ignored, so keys already held when the focus arrives make no presses.
const wl_keyboard_listener kKeyboardListener = {
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
      Of(data)->Keymap(format, fd, size);
    },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) { Of(data)->KeyboardLeft(); },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
      Of(data)->Key(key, state);
    },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) { Of(data)->Modifiers(depressed, latched, locked, group); },
    [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) { Of(data)->RepeatInfo(rate, delay); },
};

// The events of no interest still get empty functions, because libwayland aborts the process when
// an event arrives for a null entry.
const wl_pointer_listener kPointerListener = {
    [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
      Of(data)->PointerEntered(serial, surface, x, y);
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_surface*) { Of(data)->PointerLeft(); },
    [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) { Of(data)->PointerMoved(x, y); },
    [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
      Of(data)->Button(button, state);
    },
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},  // the wheel: not the layer's here
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
#ifdef WL_POINTER_AXIS_VALUE120_SINCE_VERSION
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
#endif
};

// The compose table of the user's locale, as every other program's keys compose.
const char* ComposeLocale() {
  // The order is POSIX's, and a variable that is set but empty counts as unset: with LC_ALL empty,
  // LC_CTYPE unset and LANG=de_DE.UTF-8 the result is de_DE.UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

// `out` is kept by reference and must outlive the seat. Without a context no keymap is ever loaded
// and keys yield nothing; without a compose table keys still type, but dead keys don't combine.
// The devices themselves wait for Capabilities.
Seat::Seat(wl_seat* seat, Locate locate, std::vector<InputEvent>& out)
    : seat_(seat), locate_(std::move(locate)), out_(out) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ != nullptr) {
    composeTable_ = xkb_compose_table_new_from_locale(context_, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_ != nullptr) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  }
}

Seat::~Seat() {
  if (keyboard_ != nullptr) {
    // Release tells the compositor too, but older versions of the object don't know that request,
    // and sending it would be a protocol error; destroy frees the client's side alone.
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(keyboard_);
    } else {
      wl_keyboard_destroy(keyboard_);
    }
  }
  if (pointer_ != nullptr) {
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
      wl_pointer_release(pointer_);
    } else {
      wl_pointer_destroy(pointer_);
    }
  }
  if (compose_ != nullptr) xkb_compose_state_unref(compose_);
  if (composeTable_ != nullptr) xkb_compose_table_unref(composeTable_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

// Takes the whole set, not a change to it. The null checks let the same set come twice without
// making a second device or listener.
void Seat::Capabilities(std::uint32_t caps) {
  const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    // The key's release can no longer arrive, so nothing else would stop the repeat.
    repeatKey_ = 0;
  }
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    pointerSurface_ = nullptr;
  }
}

// The descriptor is ours to close on each path. When loading fails, the previous keymap and state
// stay in use.
void Seat::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || context_ == nullptr || size == 0) {
    close(fd);
    return;
  }
  // Newer versions of wl_keyboard demand a private mapping. It outlives the closing of the
  // descriptor.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  // The size counts the terminating null, which is not part of the text.
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap == nullptr) return;
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  // The held key's code may mean another key in the new keymap.
  repeatKey_ = 0;
}

void Seat::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  // This is the one place the state's modifiers change; Key doesn't update them itself, or they
  // would be counted twice. The group goes in as the locked layout.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void Seat::RepeatInfo(std::int32_t rate, std::int32_t delay) {
  repeatRate_ = rate;
  repeatDelay_ = delay;
  // A rate of zero means no repeat, and ends one under way.
  if (rate <= 0) repeatKey_ = 0;
}

void Seat::KeyboardLeft() {
  repeatKey_ = 0;
  // A dead key typed before the focus went must not combine with the first key after it returns.
  if (compose_ != nullptr) xkb_compose_state_reset(compose_);
}

void Seat::Key(std::uint32_t key, std::uint32_t state) {
  if (state_ == nullptr) return;
  // xkb codes lie 8 above Linux's: the A key, 30, becomes 38.
  const xkb_keycode_t code = key + 8;
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    Press(code, false);
    // A key that doesn't repeat, such as Shift, leaves an earlier key's repeat running; one that
    // does takes it over.
    if (repeatRate_ > 0 && xkb_keymap_key_repeats(keymap_, code) != 0 && clock_) {
      repeatKey_ = code;
      repeatDue_ = clock_() + static_cast<std::uint32_t>(std::max(0, repeatDelay_));
    }
    return;
  }
  if (code == repeatKey_) repeatKey_ = 0;
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.vk = VirtualKeyOf(state_, code);
  if (e.vk != 0) out_.push_back(e);
}

// Finds the key's text, from the compose state or else from the key alone, and lets TypedPresses
// make the events of both.
void Seat::Press(xkb_keycode_t code, bool repeat) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.repeat = repeat;
  e.vk = VirtualKeyOf(state_, code);
  std::string text;
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, code);
  bool composed = false;
  // Repeats bypass the compose state, so holding a key can't advance a sequence. Keysyms it
  // ignores, such as modifiers, fall through to the plain text.
  if (compose_ != nullptr && !repeat && xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING:
        composed = true;  // a dead key: it types nothing yet
        break;
      case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        const int n = xkb_compose_state_get_utf8(compose_, buffer, sizeof buffer);
        // The returned length is that of the full text, even if it was cut to fit, hence the bound
        // of 63.
        if (n > 0) text.assign(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
        xkb_compose_state_reset(compose_);
        composed = true;
        break;
      }
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        // The key that breaks a sequence types no text either.
        composed = true;
        break;
      case XKB_COMPOSE_NOTHING: break;
    }
  }
  if (!composed) {
    char buffer[64];
    const int n = xkb_state_key_get_utf8(state_, code, buffer, sizeof buffer);
    if (n > 0) text.assign(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
  }
  // The call returns -1 when the keymap has no such modifier, so a bare truth test would read that
  // as Ctrl held.
  const bool ctrl = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
  for (const InputEvent& press : hosts::TypedPresses(e, hosts::CharactersOfTypedText(text), ctrl))
    out_.push_back(press);
}

std::optional<std::uint32_t> Seat::NextRepeat() const {
  if (repeatKey_ == 0) return std::nullopt;
  return repeatDue_;
}

void Seat::Repeat(std::uint32_t now) {
  // The signed difference survives the clock's wrap: now 5 and due 0xFFFFFFFB give 10, so the
  // repeat is due.
  if (repeatKey_ == 0 || static_cast<std::int32_t>(now - repeatDue_) < 0) return;
  Press(repeatKey_, true);
  const auto period = static_cast<std::uint32_t>(std::max(1, 1000 / std::max(1, repeatRate_)));
  // Counting from the due time keeps the rhythm despite late wakes. At rate 25 the period is 40:
  // due 1000 and now 1030 give 1040, while now 1200 gives 1240, dropping the missed repeats.
  repeatDue_ += period;
  // Fallen far behind (the process was stopped): go on from now.
  if (static_cast<std::int32_t>(now - repeatDue_) > 0) repeatDue_ = now + period;
}

void Seat::PointerEntered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  // No cursor over the saver.
  wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
  // Set before PointerMoved, which ignores motion without a surface. Entering thus counts as a
  // motion to the entry point.
  pointerSurface_ = surface;
  PointerMoved(x, y);
}

void Seat::PointerLeft() { pointerSurface_ = nullptr; }

void Seat::PointerMoved(wl_fixed_t x, wl_fixed_t y) {
  if (pointerSurface_ == nullptr) return;
  std::optional<POINT> at = locate_(pointerSurface_, wl_fixed_to_double(x), wl_fixed_to_double(y));
  // A point that can't be located leaves the last position standing for Button.
  if (!at) return;
  pointerAt_ = *at;
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.x = at->x;
  e.y = at->y;
  out_.push_back(e);
}

// Wayland's button event carries no position, so the last located one is used. Buttons other than
// these three are dropped.
void Seat::Button(std::uint32_t button, std::uint32_t state) {
  if (pointerSurface_ == nullptr) return;
  InputEvent e;
  switch (button) {
    case kButtonLeft: e.button = MouseButton::Left; break;
    case kButtonRight: e.button = MouseButton::Right; break;
    case kButtonMiddle: e.button = MouseButton::Middle; break;
    default: return;
  }
  e.x = pointerAt_.x;
  e.y = pointerAt_.y;
  e.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  out_.push_back(e);
}

}  // namespace platform::wayland
