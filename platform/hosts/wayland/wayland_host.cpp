#include "platform/hosts/wayland/wayland_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/wayland/create_wayland_host.h"

namespace platform {
namespace wayland {

namespace {

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

bool CoversScreen(const TopLevelView& t) { return t.popupCoversScreen && t.visible && t.surface != nullptr; }

}  // namespace

WaylandHost::~WaylandHost() {
  desktop_.reset();
  seat_.reset();
  surfaces_.reset();
  connection_.reset();
}

bool WaylandHost::Start(std::string& error) {
  connection_ = Connection::Open(error);
  if (!connection_) return false;
  surfaces_ = std::make_unique<SaverSurfaces>(*connection_);
  connection_->OnOutputsChanged([this] { surfaces_->OutputsChanged(); });
  if (connection_->seat() != nullptr) {
    seat_ = std::make_unique<Seat>(
        connection_->seat(),
        [this](wl_surface* surface, double x, double y) { return surfaces_->Locate(surface, x, y); }, raw_);
    seat_->SetClock([this] { return TickCount(); });
    seat_->Capabilities(connection_->seatCapabilities());
    connection_->OnSeatCapabilities([this](std::uint32_t caps) { seat_->Capabilities(caps); });
  }
  quitSignals_.Catch();  // failing that, SIGTERM ends the process as it does by default
  return true;
}

SIZE WaylandHost::ScreenSize() { return surfaces_ ? surfaces_->ScreenSize() : screen_; }

std::uint32_t WaylandHost::TickCount() { return clock_.TickCount(); }

TimeOfDay WaylandHost::LocalTime() { return hosts::LocalTimeOfDay(); }

void WaylandHost::Beep() {
  if (desktop_) {
    desktop_->Beep();
    return;
  }
  hosts::BeepOnTerminal();
}

POINT WaylandHost::CursorPos() {
  if (desktop_) return desktop_->CursorPos();
  if (pointer_.known()) return {Clamp16(pointer_.x()), Clamp16(pointer_.y())};
  const SIZE size = ScreenSize();
  return {Clamp16(size.cx / 2), Clamp16(size.cy / 2)};
}

void WaylandHost::SetCursorPos(POINT p) {
  if (desktop_) {
    desktop_->SetCursorPos(p);
    return;
  }
  const SIZE size = ScreenSize();
  const int x = std::clamp<int>(p.x, 0, std::max(0, size.cx - 1));
  const int y = std::clamp<int>(p.y, 0, std::max(0, size.cy - 1));
  offsetX_ = x - real_.x;
  offsetY_ = y - real_.y;
  pointer_.Move(x, y, 0, pending_);
}

void WaylandHost::SetCursorVisible(bool visible) {
  // Over the saver the pointer never shows, whatever the layer asks.
  if (desktop_) desktop_->SetCursorVisible(visible);
}

// The seat's events into the queue: positions moved by the offset that
// SetCursorPos left, and kept on the screen.
void WaylandHost::TakeInput() {
  const SIZE size = ScreenSize();
  for (InputEvent e : raw_) {
    if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
        e.kind == InputEvent::Kind::ButtonUp) {
      if (e.kind == InputEvent::Kind::MouseMove) real_ = {Clamp16(e.x), Clamp16(e.y)};
      e.x = std::clamp(e.x + offsetX_, 0, std::max(0, size.cx - 1));
      e.y = std::clamp(e.y + offsetY_, 0, std::max(0, size.cy - 1));
      // A press elsewhere than the last motion moves the pointer first.
      pointer_.Move(e.x, e.y, 0, pending_);
      if (e.kind == InputEvent::Kind::MouseMove) continue;
    }
    pending_.push_back(e);
  }
  raw_.clear();
  if (surfaces_ && surfaces_->TakeResized()) {
    InputEvent resized;
    resized.kind = InputEvent::Kind::ScreenResized;
    pending_.push_back(resized);
  }
}

void WaylandHost::Present() {
  if (view_ == nullptr || presenting_) return;
  if (desktop_) {
    desktop_->Present();
    return;
  }
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (std::none_of(tops_.begin(), tops_.end(), CoversScreen)) {
    if (surfaces_->shown()) {
      surfaces_->Hide();
      damage_.Forget();
      connection_->Flush();
    }
    const bool anyShown = std::any_of(tops_.begin(), tops_.end(), [](const TopLevelView& t) {
      return t.visible && t.surface != nullptr;
    });
    presenting_ = false;
    if (anyShown) StartDesktop();
    return;
  }
  if (!surfaces_->shown()) {
    surfaces_->Show();
    damage_.Forget();
  }
  if (!surfaces_->ReadyForFrame()) {
    // Left for the frame callback (or the buffer's release, or the
    // configure): the windows keep their changed rectangles until then.
    owed_ = true;
    presenting_ = false;
    return;
  }
  owed_ = false;
  rects_.clear();
  damage_.CollectDamage(tops_, rects_);
  hosts::MergeDamage(rects_);
  surfaces_->Present(tops_, rects_, damage_.TakeRedrawAll());
  presenting_ = false;
}

// Set-up mode: SDL's desktop windows from now on. Our own connection goes,
// and with it the signals we caught, which SDL catches itself.
void WaylandHost::StartDesktop() {
  screen_ = ScreenSize();
  seat_.reset();
  surfaces_.reset();
  connection_.reset();
  quitSignals_.Release();
  std::string error;
  hosts::RealHostOptions options;
  if (hosts::RealHostOptionsFromEnvironment(options, error)) desktop_ = CreateSdlHost(options, error);
  if (!desktop_) {
    std::fprintf(stderr, "strolla2: %s\n", error.c_str());
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    quit.exitCode = 1;
    pending_.push_back(quit);
    return;
  }
  desktop_->Attach(view_);
  desktop_->Present();
}

bool WaylandHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  if (desktop_ && pending_.empty()) {
    // Its clock started later than ours.
    std::optional<std::uint32_t> its;
    if (deadline) {
      const auto left = std::max<std::int32_t>(0, static_cast<std::int32_t>(*deadline - TickCount()));
      its = desktop_->TickCount() + static_cast<std::uint32_t>(left);
    }
    return desktop_->NextEvent(event, its);
  }
  if (!connection_) {
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  wl_display* display = connection_->display();
  for (;;) {
    TakeInput();
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    if ((owed_ || surfaces_->NeedsCommit()) && surfaces_->ReadyForFrame()) Present();
    const std::uint32_t now = TickCount();
    if (seat_) {
      seat_->Repeat(now);
      if (!raw_.empty()) continue;
    }
    if (wl_display_prepare_read(display) != 0) {
      connection_->DispatchPending();
      continue;
    }
    // A socket too full to take all that was sent is rare enough to wait
    // for here, before the wait for input.
    while (!connection_->Flush()) connection_->AwaitWritable();
    int timeout = hosts::TimeoutUntil(deadline, now);
    if (seat_) timeout = hosts::Sooner(timeout, hosts::TimeoutUntil(seat_->NextRepeat(), now));
    const hosts::Woken woken = hosts::WaitForInput({connection_->fd()}, quitSignals_, timeout);
    if ((woken.readable & 1u) != 0) {
      if (wl_display_read_events(display) < 0) connection_->Lost();
    } else {
      wl_display_cancel_read(display);
    }
    connection_->DispatchPending();
    if (woken.signalled && quitSignals_.Take()) {
      InputEvent quit;
      quit.kind = InputEvent::Kind::Quit;
      pending_.push_back(quit);
    }
    TakeInput();
    if (pending_.empty() && deadline && static_cast<std::int32_t>(*deadline - TickCount()) <= 0) {
      if ((owed_ || surfaces_->NeedsCommit()) && surfaces_->ReadyForFrame()) Present();
      return false;
    }
  }
}

}  // namespace wayland

std::unique_ptr<Host> CreateWaylandHost(std::string& error) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') {
    error = "no Wayland display: WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  auto host = std::make_unique<wayland::WaylandHost>();
  if (!host->Start(error)) return nullptr;
  return host;
}

}  // namespace platform
