// The Wayland host. Saver mode is ours: a full-screen surface on every
// output (saver_surfaces.h), the seat's input (wayland_input.h), one wait
// over the compositor's socket, the quit signals and the next deadline. Set-up
// mode's desktop windows are SDL's: when the layer shows windows and none of
// them covers the screen, the SDL host takes over for the rest of the run.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/host_clock.h"
#include "platform/hosts/common/pointer_track.h"
#include "platform/hosts/wayland/saver_surfaces.h"
#include "platform/hosts/wayland/wayland_display.h"
#include "platform/hosts/wayland/wayland_input.h"

namespace platform::wayland {

class WaylandHost final : public Host {
 public:
  WaylandHost() = default;
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;
  ~WaylandHost() override;

  bool Start(std::string& error);

  std::string_view Name() const override { return "wayland"; }
  SIZE ScreenSize() override;
  std::uint32_t TickCount() override;
  TimeOfDay LocalTime() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Beep() override;
  void Attach(const WindowSystemView* windows) override { view_ = windows; }
  void Present() override;

 private:
  void StartDesktop();
  void TakeInput();

  hosts::HostClock clock_;
  const WindowSystemView* view_ = nullptr;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<SaverSurfaces> surfaces_;
  std::unique_ptr<Seat> seat_;
  hosts::QuitSignals quitSignals_;
  std::vector<InputEvent> raw_;  // the seat's, until taken
  std::deque<InputEvent> pending_;
  std::vector<TopLevelView> tops_;
  hosts::DamageTracker damage_;
  std::vector<Rect> rects_;
  bool owed_ = false;  // a present found the surface not ready for a frame
  bool presenting_ = false;
  SIZE screen_{};  // kept for when the desktop host has taken over

  // The pointer as the layer knows it: Wayland moves no pointer for a
  // client, so a position set by SetCursorPos holds as an offset from the
  // real one, and later motion moves on from there.
  hosts::PointerTrack pointer_;
  POINT real_{};
  int offsetX_ = 0;
  int offsetY_ = 0;

  std::unique_ptr<Host> desktop_;  // set-up mode, through SDL
};

}  // namespace platform::wayland
