// Pop-ups (the system menu, a dropped-down list) over set-up mode's windows
// on Wayland, where SDL's own pop-up windows end the connection (SDL 2.26
// asks for an xdg_popup without a complete positioner). Each is a
// subsurface of its owner's surface, at the pop-up's place beside the
// owner's as the layer has them, so it moves with the owner and may reach
// past its edges; its pixels are in shared memory. Over the owner the pointer
// is the owner's (SDL's); past its edges the pop-up hears it through a
// pointer of its own, which SDL leaves alone. Everything here is
// on SDL's connection, on an event queue of its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/host.h"

struct wl_buffer;
struct wl_display;

namespace platform::sdl {

// The pointer over a pop-up, in the pop-up's own pixels (desktop pixels:
// the layer's times the scale).
struct PopupPointer {
  enum class Kind : std::uint8_t { Motion, ButtonDown, ButtonUp };
  HWND hwnd = 0;
  Kind kind = Kind::Motion;
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
};

class WaylandPopups {
 public:
  // Null where `window` is not on Wayland or the compositor lacks what a
  // pop-up needs.
  static std::unique_ptr<WaylandPopups> Start(SDL_Window* window);
  ~WaylandPopups();
  WaylandPopups(const WaylandPopups&) = delete;
  WaylandPopups& operator=(const WaylandPopups&) = delete;

  // Shows pop-up `hwnd` over `owner` with its top left at (dx, dy) of the
  // owner's window (desktop pixels): `area` of `pixels`, each pixel a
  // square of `scale`. Drawn again when `redraw`, or when it is new, moved
  // or resized.
  void Show(HWND hwnd, SDL_Window* owner, int dx, int dy, const Surface& pixels, const Rect& area, int scale,
            bool redraw);
  void Hide(HWND hwnd);
  // Hides the pop-ups over `owner`, which is about to go; returns them.
  std::vector<HWND> HideOver(SDL_Window* owner);
  bool AnyShown() const { return !popups_.empty(); }
  // What the pointer did over the pop-ups since the last call.
  void TakePointer(std::vector<PopupPointer>& out);

 private:
  struct Popup;
  WaylandPopups() = default;
  Popup* Find(HWND hwnd);
  bool Draw(Popup& popup, const Surface& pixels, const Rect& area, int scale);

  friend struct PopupListeners;
  wl_display* display_ = nullptr;
  struct Globals;
  std::unique_ptr<Globals> globals_;
  std::vector<std::unique_ptr<Popup>> popups_;
  std::vector<PopupPointer> pointer_;
  std::vector<wl_buffer*> buffers_;  // handed to the compositor, not yet given back
  HWND pointerOver_ = 0;
  std::int32_t lastX_ = 0;  // where the pointer was last seen, in Wayland's fixed point
  std::int32_t lastY_ = 0;
};

}  // namespace platform::sdl
