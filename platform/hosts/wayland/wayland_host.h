// The Wayland host. Saver mode is ours: a full-screen surface on every
// output (saver_surfaces.h), the seat's input (wayland_input.h), one wait
// over the compositor's socket, the quit signals and the next deadline.
// Set-up mode's desktop windows are handed to the part that shows them
// (SDL's), as the X11 host does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/desktop_windows.h"
#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/real_host.h"
#include "platform/hosts/wayland/saver_surfaces.h"
#include "platform/hosts/wayland/wayland_display.h"
#include "platform/hosts/wayland/wayland_input.h"

namespace platform::wayland {

class WaylandHost final : public hosts::RealHost {
 public:
  WaylandHost(std::unique_ptr<Connection> connection, std::unique_ptr<hosts::DesktopWindows> desktop);
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;
  ~WaylandHost() override;

  std::string_view Name() const override { return "wayland"; }
  SIZE ScreenSize() override { return surfaces_->ScreenSize(); }
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Present() override;

 private:
  bool SaverWanted() const;
  void PresentSaver();
  bool NextSaverEvent(InputEvent& event, std::optional<std::uint32_t> deadline);
  bool NextDesktopEvent(InputEvent& event, std::optional<std::uint32_t> deadline);
  bool DesktopRunning() const { return desktop_ && desktop_->Running(); }
  void TakeInput();
  void Settle();
  void NoteUnheldKeyboard();

  std::unique_ptr<Connection> connection_;
  std::unique_ptr<SaverSurfaces> surfaces_;
  std::unique_ptr<Seat> seat_;
  std::unique_ptr<hosts::DesktopWindows> desktop_;
  hosts::QuitSignals quitSignals_;
  std::vector<InputEvent> raw_;  // the seat's, until taken
  hosts::DamageTracker damage_;
  std::vector<Rect> rects_;
  bool owed_ = false;  // a present found the surface not ready for a frame
  bool presenting_ = false;
  bool keyboardNoticeGiven_ = false;
  // Until when the pointer's reports place it rather than move it (Settle).
  static constexpr std::uint32_t kSettleMs = 300;
  std::optional<std::uint32_t> settleUntil_;

  // Wayland moves no pointer for a client: a position set by SetCursorPos
  // holds as an offset from the real one, and later motion goes on from there.
  POINT real_{};
  int offsetX_ = 0;
  int offsetY_ = 0;
};

}  // namespace platform::wayland
