// The SDL host, shared by the files that make it: start-up, clock, cursor and
// waiting (sdl_host.cpp), presentation (sdl_present.cpp, and the X11 saver
// mode's x11_saver_mode.cpp), desktop windows (sdl_desktop_windows.cpp) and
// input (sdl_input.cpp).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/host_clock.h"
#include "platform/hosts/common/pointer_track.h"
#include "platform/hosts/sdl/renderer_present.h"

namespace platform::sdl {

class X11SaverWindow;

inline constexpr std::uint32_t kSizePollMs = 250;
inline constexpr int kGrabAttempts = 40;  // one per wait, roughly two seconds at 20 ticks/s
inline std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

using hosts::Placement;
using hosts::PlacementOf;
using hosts::TakeDirty;

// Copies `area` of `src` to (`area.left` + dx, `area.top` + dy) of `dst`,
// converting to whatever pixel format the desktop gave the window.
void CopyToSdl(const Surface& src, Rect area, SDL_Surface* dst, int dx, int dy);
SDL_Rect ToSdl(const Rect& r);

// An ordinary desktop window showing one top-level (set-up mode), scaled by
// the desktop scale: `placed` is in the layer's pixels, the SDL window is
// that many times larger.
struct DesktopWindow {
  HWND hwnd = 0;
  SDL_Window* window = nullptr;
  Placement placed;
  std::string title;
  HWND owner = 0;
  bool shown = false;
  bool redraw = true;
  bool popup = false;  // a menu or a dropped-down list (TopLevelView::popupMenu)
  HWND popupOwner = 0;  // the window that opened it
};

// The host on a real display (see sdl_host.cpp for the presentations).
class SdlHost final : public Host {
 public:
  SdlHost() = default;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  bool Start(std::optional<unsigned long> foreignWindow, std::string& error);

  std::string_view Name() const override { return "sdl"; }
  SIZE ScreenSize() override;
  std::uint32_t TickCount() override;
  TimeOfDay LocalTime() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Beep() override;
  void Attach(const WindowSystemView* windows) override { view_ = windows; }

  // STROLLA2_SCALE, when given: the desktop scale, instead of one from the
  // display's density.
  void RequestDesktopScale(std::optional<int> scale) { requestedScale_ = scale; }
  void Present() override;

 private:
  bool StartSdl(std::optional<unsigned long> foreignWindow, std::string& error);
  bool EnsureSdlVideo();
  bool FullScreenWanted() const;
  void PresentX11Saver();
  bool NextX11Event(InputEvent& event, std::optional<std::uint32_t> deadline);
  bool DrainX11(bool signalled, bool read);
  bool EnsureScreenWindow();
  void CloseScreenWindow();
  void GiveUpShowing();
  void PresentFullScreen();
  void PresentRendered(const std::vector<Rect>& damage);
  void PresentDesktopWindows();
  void PresentDesktopWindow(DesktopWindow& dw, const TopLevelView& top);
  void CloseDesktopWindows();
  int DesktopScale();
  SDL_Rect DesktopRect(const Placement& p);
  void KeepDesktopStacking();
  bool PopupShown() const;
  void RefocusOwner(const DesktopWindow& popup);
  void ApplyCursor();
  void TryGrab();
  void PollForeignSize();
  void Translate(const SDL_Event& e);
  bool ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const;
  HWND SaverWindow() const;

  // The host's clock: SDL's is there only once SDL is (not in X11 saver
  // mode), so every time the host keeps is of this.
  hosts::HostClock clock_;
  const WindowSystemView* view_ = nullptr;
  std::vector<TopLevelView> tops_;
  std::deque<InputEvent> pending_;
  std::deque<InputEvent> x11Raw_;  // DrainX11's, kept to spare an allocation a call

  // X11 saver mode (x11_saver_window.h): the saver's window straight through
  // Xlib, SDL's video not started unless a desktop window needs it.
  std::unique_ptr<X11SaverWindow> x11_;
  bool sdlVideo_ = false;
  bool sdlVideoFailed_ = false;  // SDL's video could not be started for a desktop window
  hosts::QuitSignals quitSignals_;

  Surface screen_;  // the composed screen of SDL's full-screen window; its size is the screen's
  SDL_Rect display_{};
  SDL_Window* screenWindow_ = nullptr;
  RendererScreen rendered_;  // the screen window's presentation where SDL has no framebuffer (Wayland)
  std::vector<std::uint32_t> renderScratch_;  // one changed rectangle on its way into rendered_
  bool cannotShow_ = false;                    // the screen window cannot be made or shown here
  std::optional<unsigned long> foreign_;
  bool foreignGone_ = false;  // the daemon destroyed its window: nothing to draw into any more
  hosts::DamageTracker damage_;
  std::vector<Rect> damageRects_;  // PresentX11Saver's, kept from one tick to the next
  int grabAttempts_ = 0;
  bool grabbed_ = false;
  std::uint32_t nextSizePoll_ = 0;

  std::vector<DesktopWindow> desktop_;  // set-up mode (sdl_desktop_windows.cpp)
  SDL_Window* spareVideoPopup_ = nullptr;  // a hidden pop-up window kept for the next pop-up
  std::optional<int> requestedScale_;
  int desktopScale_ = 0;                 // 0 until the first desktop window asks
  std::vector<HWND> desktopStacking_;    // the shown desktop windows, bottom first, as last raised
  bool cursorVisible_ = true;
  hosts::PointerTrack pointer_;
  bool presenting_ = false;
};

}  // namespace platform::sdl
