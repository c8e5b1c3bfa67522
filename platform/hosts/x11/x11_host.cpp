// One wait holds the X connection and the quit signals together, so the
// process wakes once a tick when nothing else happens, and nothing here waits
// for an answer from the X server.
#include "platform/hosts/x11/x11_host.h"

#include <algorithm>

#include "platform/hosts/x11/create_x11_host.h"
#include "platform/hosts/x11/x11_display.h"
#include "platform/hosts/x11/x11_saver_window.h"

namespace platform {
namespace x11 {

X11Host::X11Host(std::unique_ptr<X11SaverWindow> window, std::unique_ptr<hosts::DesktopWindows> desktop)
    : window_(std::move(window)), desktop_(std::move(desktop)) {
  quitSignals_.Catch();  // failing that, SIGTERM ends the process as it does by default
  if (desktop_) {
    hosts::DesktopHooks hooks;
    hooks.clock = &clock_;
    hooks.pointer = &pointer_;
    // The desktop's library takes over SIGTERM, as it does only where nobody
    // else catches the signal.
    hooks.beforeStart = [this] { quitSignals_.Release(); };
    hooks.repaint = [this] { Present(); };
    hooks.display = window_->screen();
    desktop_->Attach(std::move(hooks));
  }
}

X11Host::~X11Host() {
  desktop_.reset();
  window_.reset();
}

SIZE X11Host::ScreenSize() { return window_->ScreenSize(); }

bool X11Host::SaverWanted() const {
  if (window_->foreign()) return true;
  return std::any_of(tops_.begin(), tops_.end(),
                     [](const TopLevelView& t) { return t.popupCoversScreen && t.visible && t.surface; });
}

void X11Host::Present() {
  if (view_ == nullptr || presenting_) return;
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (SaverWanted()) {
    if (desktop_) desktop_->Close();
    PresentSaver();
  } else if (desktop_) {
    desktop_->Present(tops_, pending_);
  } else {
    for (const auto& top : tops_) hosts::TakeDirty(top.surface);
  }
  presenting_ = false;
}

void X11Host::PresentSaver() {
  if (!window_->shown()) {
    if (!window_->Show()) return;  // the daemon's window is gone
    damage_.Forget();
    grabs_.Reset();
    TryGrab();
  }
  std::vector<Rect>& damage = damageRects_;
  damage.clear();
  damage_.CollectDamage(tops_, damage);
  if (damage_.TakeRedrawAll()) window_->RedrawAll();
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  hosts::MergeDamage(damage);
  window_->Present(tops_, damage);
}

// For as long as the saver runs, whoever else holds a grab now: the window
// covers the screen all the while, and grabs that were lost are taken again.
void X11Host::TryGrab() {
  if (!window_->shown() || window_->grabbed()) return;
  const std::uint32_t now = TickCount();
  if (!grabs_.Due(now)) return;
  if (window_->TryGrab()) {
    grabs_.Reset();
  } else {
    grabs_.Failed(now);
  }
}

void X11Host::SetCursorVisible(bool visible) {
  // Over the saver the pointer never shows, whatever the layer asks (the
  // saver's window has no visible cursor of its own).
  cursorVisible_ = visible;
  if (desktop_) desktop_->ShowCursor(visible);
}

POINT X11Host::CursorPos() {
  // Where the last motion put it, so that a position set a moment ago reads
  // back at once, clamped to the screen as the real pointer is.
  if (pointer_.known()) return pointer_.Position();
  return window_->StartPointer();
}

void X11Host::SetCursorPos(POINT p) {
  // Kept on the layer's screen; the X server's own report of the warp
  // arrives later and is dropped then, so that the pointer does not seem to
  // move back.
  const POINT at = window_->Warp(p.x, p.y);
  pointer_.Warped(at.x, at.y, TickCount(), pending_);
}

bool X11Host::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  if (window_->shown() || !DesktopRunning()) return NextSaverEvent(event, deadline);
  return NextDesktopEvent(event, deadline);
}

// Set-up mode: the desktop's own wait, the saver's window not shown.
bool X11Host::NextDesktopEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  for (;;) {
    if (TakePending(event)) return true;
    const bool any = desktop_->Wait(pending_, hosts::TimeoutUntil(deadline, TickCount()));
    if (!any && deadline && hosts::TimeoutUntil(deadline, TickCount()) == 0 && pending_.empty()) return false;
  }
}

// Takes the X server's events (reading the connection first when `read`),
// the desktop's when it runs, and a quit signal when `signalled`; true when
// that may have brought events.
bool X11Host::Drain(bool signalled, bool read) {
  raw_.clear();
  window_->Drain(raw_, read);
  bool any = !raw_.empty();
  if (const std::optional<POINT> placed = window_->TakePlacedPointer()) {
    pointer_.Placed(placed->x, placed->y, TickCount());
  }
  for (const auto& e : raw_) {
    if (e.kind == InputEvent::Kind::MouseMove) {
      pointer_.Reported(e.x, e.y, 0, TickCount(), pending_);
    } else {
      pending_.push_back(e);
    }
  }
  if (window_->HasExposures()) {
    Present();
    any = true;
  }
  if (DesktopRunning() && desktop_->Wait(pending_, 0)) any = true;
  if (signalled && quitSignals_.Take()) {
    QueueQuit();
    any = true;
  }
  return any;
}

// A tick that nothing interrupts costs one poll that ends at the deadline and
// the sending of what it drew (Flush): the connection is read only when the
// poll says it has something, when requests went out since the last look
// (they may have read it on the way), and when the call cannot wait.
bool X11Host::NextSaverEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  bool signalled = false;
  bool readable = deadline && hosts::TimeoutUntil(deadline, TickCount()) == 0;
  for (;;) {
    TryGrab();
    if (Drain(signalled, readable) && pending_.empty()) continue;  // drawing an exposure may have read more
    signalled = readable = false;
    if (TakePending(event)) return true;
    window_->Flush();
    if (window_->HasQueued()) continue;
    int timeout = hosts::TimeoutUntil(deadline, TickCount());
    // While the grabs are not in place (another program holds one), come
    // back to try again.
    if (window_->shown() && !window_->grabbed()) timeout = hosts::Sooner(timeout, grabs_.TimeoutUntilDue(TickCount()));
    if (timeout == 0) {
      if (deadline) return false;
      continue;
    }
    const hosts::Woken woken = hosts::WaitForInput({ConnectionNumber(window_->display())}, quitSignals_, timeout);
    readable = (woken.readable & 1u) != 0;
    signalled = woken.signalled;
    if (woken.timedOut && deadline && hosts::TimeoutUntil(deadline, TickCount()) == 0) return false;
  }
}

}  // namespace x11

std::unique_ptr<Host> CreateX11Host(const hosts::RealHostOptions& options,
                                    std::unique_ptr<hosts::DesktopWindows> desktop, std::string& error) {
  if (const char* name = std::getenv("DISPLAY"); name != nullptr && *name != '\0') {
    // A lost X connection, ours or SDL's, ends the process (x11_display.h).
    x11::EndProcessWhenDisplayLost(name);
  } else {
    error = "the X11 host needs DISPLAY";
    return nullptr;
  }
  auto window = x11::X11SaverWindow::Open(options.daemonWindow, options.onRoot, error);
  if (!window) return nullptr;
  return std::make_unique<x11::X11Host>(std::move(window), std::move(desktop));
}

}  // namespace platform
