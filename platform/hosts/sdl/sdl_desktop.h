// Set-up mode on the desktop through SDL: one ordinary desktop window per
// top-level of the layer, titled with the caption, a dialog modal to its
// owner (transient for it, or its child on Wayland), stacked as the layer
// stacks them, and scaled by a whole factor on a high-density display. Where
// the desktop draws title bars the window shows the client area; on a
// Wayland compositor that does not, the layer's own frame and caption, which
// move the window when dragged (desktop_frames.h). The layer keeps its own
// sizes: the scale is the host's alone, applied to what is shown and taken
// back from the pointer. SDL's video starts with the first window that is
// shown.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/desktop_frames.h"
#include "platform/hosts/common/desktop_windows.h"
#include "platform/hosts/sdl/sdl_on_x11.h"
#include "platform/hosts/sdl/wayland_popups.h"

namespace platform::sdl {

// An ordinary desktop window showing one top-level, scaled by the desktop
// scale: `placed` is in the layer's pixels, the SDL window is that many
// times larger.
struct DesktopWindow {
  HWND hwnd = 0;
  SDL_Window* window = nullptr;
  hosts::Placement placed;
  Rect drag;  // where a press moves the window (DragArea)
  std::string title;
  HWND owner = 0;
  bool shown = false;
  bool redraw = true;
  bool popup = false;   // a menu or a dropped-down list (TopLevelView::popupMenu)
  HWND popupOwner = 0;  // the window that opened it
  WindowOffer offered;  // what the window manager was told the window offers
  bool toldOffer = false;
  int clientLeft = 0;  // where the client area, which the window shows, is in the layer's window
  int clientTop = 0;
};

class SdlDesktop final : public hosts::DesktopWindows {
 public:
  // `scale`: STROLLA2_SCALE, when given, instead of one from the display's density.
  explicit SdlDesktop(std::optional<int> scale) : requestedScale_(scale) {}
  SdlDesktop(const SdlDesktop&) = delete;
  SdlDesktop& operator=(const SdlDesktop&) = delete;
  ~SdlDesktop() override;

  void Attach(hosts::DesktopHooks hooks) override { hooks_ = std::move(hooks); }
  void Present(const std::vector<TopLevelView>& tops, std::deque<InputEvent>& out) override;
  void Close() override;
  bool Running() const override;
  bool Wait(std::deque<InputEvent>& out, int timeoutMs) override;
  void ShowCursor(bool visible) override;

  // For the SDL host, whose own full-screen window shares SDL's queue: that
  // window's input is in screen coordinates, for no top-level in particular.
  void SetScreenWindow(SDL_Window* window) { screenWindow_ = window; }
  // One of SDL's events as the layer's input, if it is of these windows (or
  // input on the screen window).
  void Translate(const SDL_Event& e, std::deque<InputEvent>& out);
  // SDL does not wake for the pointer over a pop-up on Wayland: while one is
  // up, a wait for SDL's events is no longer than this, and the pointer's
  // news is taken after it.
  static constexpr int kPopupWaitMs = 10;
  bool WaylandPopupsUp() const { return !waylandPopupPlaces_.empty(); }
  void TakePopupPointer(std::deque<InputEvent>& out);
  // Some window, to tell whether the compositor has gone.
  SDL_Window* AnyWindow() const { return desktop_.empty() ? nullptr : desktop_.front().window; }

 private:
  bool EnsureVideo(std::deque<InputEvent>& out);
  void PresentWindow(DesktopWindow& dw, const TopLevelView& top, const WindowOffer& offer);
  void KeepActive(const std::vector<TopLevelView>& tops);
  int Scale();
  SDL_Rect DesktopRect(const hosts::Placement& p);
  void KeepStacking(const std::vector<TopLevelView>& tops);
  bool PopupShown() const;
  void RefocusOwner(const DesktopWindow& popup);
  bool ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const;
  void KeepOwner(DesktopWindow& dw, const TopLevelView& top);
  bool PresentWaylandPopup(const TopLevelView& top);
  hosts::Frames Frames(SDL_Window* window);  // decided with the first window
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* desktop);
  std::uint32_t Now() const { return hooks_.clock != nullptr ? hooks_.clock->TickCount() : 0; }

  hosts::DesktopHooks hooks_;
  hosts::PointerTrack ownPointer_;  // when the host gave none
  std::vector<DesktopWindow> desktop_;
  SDL_Window* screenWindow_ = nullptr;
  SDL_Window* sparePopup_ = nullptr;  // a hidden pop-up window kept for the next pop-up
  std::optional<int> requestedScale_;
  int scale_ = 0;                        // 0 until the first window asks
  std::optional<hosts::Frames> frames_;  // known once the first window is made
  // Pop-ups on Wayland, as subsurfaces of their owners, and where each
  // stands on the layer's screen.
  std::unique_ptr<WaylandPopups> waylandPopups_;
  std::map<HWND, hosts::Placement> waylandPopupPlaces_;
  std::vector<HWND> stacking_;   // the shown windows, bottom first, as last raised
  HWND focus_ = 0;               // our window that has the desktop's focus, 0 when none has
  std::pair<HWND, HWND> asked_;  // the window we last asked to be activated, and focus_ then
  bool startedVideo_ = false;    // this part started SDL's video, and stops it
  bool videoFailed_ = false;     // SDL's video could not be started for a window
};

}  // namespace platform::sdl
