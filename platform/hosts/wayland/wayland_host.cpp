#include "platform/hosts/wayland/wayland_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/hosts/wayland/create_wayland_host.h"

namespace platform {
namespace wayland {

namespace {

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

WaylandHost::WaylandHost(std::unique_ptr<Connection> connection, std::unique_ptr<hosts::DesktopWindows> desktop)
    : connection_(std::move(connection)), desktop_(std::move(desktop)) {
  surfaces_ = std::make_unique<SaverSurfaces>(*connection_);
  connection_->OnOutputsChanged([this] {
    surfaces_->OutputsChanged();
    Settle();
  });
  if (connection_->seat() != nullptr) {
    seat_ = std::make_unique<Seat>(
        connection_->seat(),
        [this](wl_surface* surface, double x, double y) { return surfaces_->Locate(surface, x, y); }, raw_);
    seat_->SetClock([this] { return TickCount(); });
    seat_->Capabilities(connection_->seatCapabilities());
    connection_->OnSeatCapabilities([this](std::uint32_t caps) { seat_->Capabilities(caps); });
  }
  quitSignals_.Catch();  // failing that, SIGTERM ends the process as it does by default
  if (desktop_) {
    hosts::DesktopHooks hooks;
    hooks.clock = &clock_;
    hooks.pointer = &pointer_;
    // The desktop's library takes over SIGTERM, as it does only where nobody
    // else catches the signal.
    hooks.beforeStart = [this] { quitSignals_.Release(); };
    hooks.repaint = [this] { Present(); };
    const SIZE size = surfaces_->ScreenSize();
    hooks.display = {0, 0, size.cx, size.cy};
    desktop_->Attach(std::move(hooks));
  }
}

WaylandHost::~WaylandHost() {
  desktop_.reset();
  seat_.reset();
  surfaces_.reset();
  connection_.reset();
}

POINT WaylandHost::CursorPos() {
  if (pointer_.known()) return pointer_.Position();
  const SIZE size = ScreenSize();
  return {Clamp16(size.cx / 2), Clamp16(size.cy / 2)};
}

void WaylandHost::SetCursorPos(POINT p) {
  const SIZE size = ScreenSize();
  const int x = std::clamp<int>(p.x, 0, std::max(0, size.cx - 1));
  const int y = std::clamp<int>(p.y, 0, std::max(0, size.cy - 1));
  if (!surfaces_->shown()) {
    // Over the desktop's windows the desktop moves it, if it can.
    pointer_.Move(x, y, 0, pending_);
    return;
  }
  offsetX_ = x - real_.x;
  offsetY_ = y - real_.y;
  pointer_.Move(x, y, 0, pending_);
}

void WaylandHost::SetCursorVisible(bool visible) {
  // Over the saver the pointer never shows, whatever the layer asks.
  if (desktop_) desktop_->ShowCursor(visible);
}

// An output came, went or changed, or the screen's surface was sized anew:
// for a while the pointer's reports are the compositor's, which puts the
// pointer back into what its outputs are now (sway does when one shrinks
// under it), and moves nothing of the user's.
void WaylandHost::Settle() { settleUntil_ = TickCount() + kSettleMs; }

// The seat's events into the queue: positions moved by the offset that
// SetCursorPos left, and kept on the screen.
void WaylandHost::TakeInput() {
  const bool resized = surfaces_->TakeResized();
  if (resized) Settle();
  const SIZE size = ScreenSize();
  const std::uint32_t now = TickCount();
  const bool settling = settleUntil_ && static_cast<std::int32_t>(*settleUntil_ - now) > 0;
  if (!settling) settleUntil_.reset();
  for (InputEvent e : raw_) {
    if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
        e.kind == InputEvent::Kind::ButtonUp) {
      if (e.kind == InputEvent::Kind::MouseMove) real_ = {Clamp16(e.x), Clamp16(e.y)};
      e.x = std::clamp(e.x + offsetX_, 0, std::max(0, size.cx - 1));
      e.y = std::clamp(e.y + offsetY_, 0, std::max(0, size.cy - 1));
      if (e.kind == InputEvent::Kind::MouseMove && settling) {
        pointer_.Placed(e.x, e.y, now);
        continue;
      }
      // A press elsewhere than the last motion moves the pointer first.
      pointer_.Move(e.x, e.y, 0, pending_);
      if (e.kind == InputEvent::Kind::MouseMove) continue;
    }
    pending_.push_back(e);
  }
  raw_.clear();
  if (resized) {
    InputEvent event;
    event.kind = InputEvent::Kind::ScreenResized;
    pending_.push_back(event);
  }
}

bool WaylandHost::SaverWanted() const {
  return std::any_of(tops_.begin(), tops_.end(),
                     [](const TopLevelView& t) { return t.popupCoversScreen && t.visible && t.surface; });
}

void WaylandHost::Present() {
  if (view_ == nullptr || presenting_) return;
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (SaverWanted()) {
    if (desktop_) desktop_->Close();
    PresentSaver();
  } else {
    if (surfaces_->shown()) {
      surfaces_->Hide();
      damage_.Forget();
      connection_->Flush();
    }
    if (desktop_) {
      desktop_->Present(tops_, pending_);
    } else {
      for (const auto& top : tops_) hosts::TakeDirty(top.surface);
    }
  }
  presenting_ = false;
}

void WaylandHost::PresentSaver() {
  if (!surfaces_->shown()) {
    surfaces_->Show();
    damage_.Forget();
  }
  NoteUnheldKeyboard();
  if (!surfaces_->ReadyForFrame()) {
    // Left for the frame callback (or the buffer's release, or the
    // configure): the windows keep their changed rectangles until then.
    owed_ = true;
    return;
  }
  owed_ = false;
  rects_.clear();
  damage_.CollectDamage(tops_, rects_);
  hosts::MergeDamage(rects_);
  surfaces_->Present(tops_, rects_, damage_.TakeRedrawAll());
}

// A window over the saver (the password prompt) while the compositor keeps
// its own shortcuts: whoever types them reaches the desktop past the saver.
// Said once, for the one who set the password to know.
void WaylandHost::NoteUnheldKeyboard() {
  if (keyboardNoticeGiven_ || surfaces_->ShortcutsInhibited()) return;
  const bool overSaver = std::any_of(tops_.begin(), tops_.end(), [](const TopLevelView& t) {
    return t.visible && t.surface != nullptr && !t.popupCoversScreen;
  });
  if (!overSaver) return;
  keyboardNoticeGiven_ = true;
  std::fprintf(stderr,
               "strolla2: this Wayland compositor does not hold the keyboard for the saver (it offers no "
               "keyboard-shortcuts-inhibit or does not grant it): its own shortcuts still work while the password "
               "prompt is up, so the saver is no lock here\n");
}

bool WaylandHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  if (surfaces_->shown() || !DesktopRunning()) return NextSaverEvent(event, deadline);
  return NextDesktopEvent(event, deadline);
}

// Set-up mode: the desktop's own wait, the saver's surfaces not shown.
bool WaylandHost::NextDesktopEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  for (;;) {
    if (TakePending(event)) return true;
    const bool any = desktop_->Wait(pending_, hosts::TimeoutUntil(deadline, TickCount()));
    if (!any && deadline && hosts::TimeoutUntil(deadline, TickCount()) == 0 && pending_.empty()) return false;
  }
}

// A tick that nothing interrupts costs one poll that ends at the deadline;
// the compositor's answers to a frame (the release of the buffer it showed
// before) wake the process once more.
bool WaylandHost::NextSaverEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  wl_display* display = connection_->display();
  for (;;) {
    TakeInput();
    if (TakePending(event)) return true;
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
    if (woken.signalled && quitSignals_.Take()) QueueQuit();
    TakeInput();
    if (pending_.empty() && deadline && hosts::TimeoutUntil(deadline, TickCount()) == 0) {
      if ((owed_ || surfaces_->NeedsCommit()) && surfaces_->ReadyForFrame()) Present();
      return false;
    }
  }
}

}  // namespace wayland

std::unique_ptr<Host> CreateWaylandHost(std::unique_ptr<hosts::DesktopWindows> desktop, std::string& error) {
  if (const char* name = std::getenv("WAYLAND_DISPLAY"); name == nullptr || *name == '\0') {
    error = "the Wayland host needs WAYLAND_DISPLAY";
    return nullptr;
  }
  auto connection = wayland::Connection::Open(error);
  if (!connection) return nullptr;
  return std::make_unique<wayland::WaylandHost>(std::move(connection), std::move(desktop));
}

}  // namespace platform
