// The SDL host: the saver through SDL's own full-screen window (on Wayland,
// with SDL's renderer; on an X server whose pixels the X11 host does not draw
// directly, or into a daemon's window there), and set-up mode's desktop
// windows (sdl_desktop.h) beside it.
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
#include "platform/hosts/common/grab_schedule.h"
#include "platform/hosts/common/real_host.h"
#include "platform/hosts/sdl/renderer_present.h"
#include "platform/hosts/sdl/sdl_desktop.h"

namespace platform::sdl {

inline constexpr std::uint32_t kSizePollMs = 250;

class SdlHost final : public hosts::RealHost {
 public:
  explicit SdlHost(std::optional<int> desktopScale);
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  bool Start(std::optional<unsigned long> foreignWindow, std::string& error);

  std::string_view Name() const override { return "sdl"; }
  SIZE ScreenSize() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Present() override;

 private:
  bool FullScreenWanted() const;
  bool EnsureScreenWindow();
  void CloseScreenWindow();
  void GiveUpShowing();
  void PresentFullScreen();
  void PresentRendered(const std::vector<Rect>& damage);
  void ApplyCursor();
  void TryGrab();
  void PollForeignSize();
  void Translate(const SDL_Event& e);
  HWND SaverWindow() const;

  SdlDesktop desktop_;

  Surface screen_;  // the composed screen of SDL's full-screen window; its size is the screen's
  SDL_Rect display_{};
  SDL_Window* screenWindow_ = nullptr;
  RendererScreen rendered_;                   // the screen window's presentation where SDL has no framebuffer (Wayland)
  std::vector<std::uint32_t> renderScratch_;  // one changed rectangle on its way into rendered_
  bool cannotShow_ = false;                   // the screen window cannot be made or shown here
  std::optional<unsigned long> foreign_;
  bool foreignGone_ = false;  // the daemon destroyed its window: nothing to draw into any more
  hosts::DamageTracker damage_;
  hosts::GrabSchedule grabs_;
  bool grabbed_ = false;
  std::uint32_t nextSizePoll_ = 0;
  bool cursorVisible_ = true;
  bool presenting_ = false;
};

}  // namespace platform::sdl
