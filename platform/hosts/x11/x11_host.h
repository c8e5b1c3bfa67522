// The X11 host. Saver mode goes straight through Xlib (x11_saver_window.h):
// while a borderless window as large as the screen exists (the saver), or
// always in the daemon's window, every top-level is composed into one window
// over the screen, so that the password prompt appears on it. Otherwise
// (set-up mode) each top-level is an ordinary desktop window, which this host
// hands to the part that shows them (hosts::DesktopWindows), so that SDL is
// loaded only when a dialog is to be shown.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/desktop_windows.h"
#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/grab_schedule.h"
#include "platform/hosts/common/real_host.h"

namespace platform::x11 {

class X11SaverWindow;

class X11Host final : public hosts::RealHost {
 public:
  X11Host(std::unique_ptr<X11SaverWindow> window, std::unique_ptr<hosts::DesktopWindows> desktop);
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;
  ~X11Host() override;

  std::string_view Name() const override { return "x11"; }
  SIZE ScreenSize() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Present() override;

 private:
  bool SaverWanted() const;
  bool DesktopRunning() const { return desktop_ && desktop_->Running(); }
  void PresentSaver();
  bool NextSaverEvent(InputEvent& event, std::optional<std::uint32_t> deadline);
  bool NextDesktopEvent(InputEvent& event, std::optional<std::uint32_t> deadline);
  bool Drain(bool signalled, bool read);
  void TryGrab();

  std::unique_ptr<X11SaverWindow> window_;
  std::unique_ptr<hosts::DesktopWindows> desktop_;
  hosts::QuitSignals quitSignals_;
  std::deque<InputEvent> raw_;  // Drain's, kept to spare an allocation a call
  hosts::DamageTracker damage_;
  std::vector<Rect> damageRects_;  // PresentSaver's, kept from one tick to the next
  hosts::GrabSchedule grabs_;
  bool cursorVisible_ = true;
  bool presenting_ = false;
};

}  // namespace platform::x11
