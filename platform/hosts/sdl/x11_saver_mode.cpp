// The SDL host's X11 saver mode: presenting into X11SaverWindow and waiting
// for its input. One wait holds the X connection and the quit signals
// together, so the process wakes once a tick when nothing else happens, and
// nothing here waits for an answer from the X server.
#include <poll.h>

#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/x11_saver_window.h"

namespace platform::sdl {

void SdlHost::PresentX11Saver() {
  if (!x11_->shown()) {
    if (!x11_->Show()) return;  // the daemon's window is gone
    damage_.Forget();
    grabAttempts_ = 0;
    grabbed_ = false;
    TryGrab();
  }
  std::vector<Rect>& damage = damageRects_;
  damage.clear();
  damage_.CollectDamage(tops_, damage);
  if (damage_.TakeRedrawAll()) x11_->RedrawAll();
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  hosts::MergeDamage(damage);
  x11_->Present(tops_, damage);
}

// Takes the X server's events (reading the connection first when `read`),
// SDL's events when its video runs, and a quit signal when `signalled`; true
// when that may have brought events.
bool SdlHost::DrainX11(bool signalled, bool read) {
  x11Raw_.clear();
  x11_->Drain(x11Raw_, read);
  bool any = !x11Raw_.empty();
  for (const auto& e : x11Raw_) {
    if (e.kind == InputEvent::Kind::MouseMove) {
      pointer_.Reported(e.x, e.y, 0, TickCount(), pending_);
    } else {
      pending_.push_back(e);
    }
  }
  if (x11_->HasExposures()) {
    Present();
    any = true;
  }
  if (sdlVideo_) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      Translate(e);
      any = true;
    }
  }
  if (signalled && quitSignals_.Take()) {
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    pending_.push_back(quit);
    any = true;
  }
  return any;
}

// A tick that nothing interrupts costs one poll that ends at the deadline and
// the sending of what it drew (Flush): the connection is read only when the
// poll says it has something, when requests went out since the last look
// (they may have read it on the way), and when the call cannot wait.
bool SdlHost::NextX11Event(InputEvent& event, std::optional<std::uint32_t> deadline) {
  Display* display = x11_->display();
  bool signalled = false;
  bool readable = deadline && static_cast<std::int32_t>(*deadline - TickCount()) <= 0;
  for (;;) {
    TryGrab();
    if (DrainX11(signalled, readable) && pending_.empty()) continue;  // drawing an exposure may have read more
    signalled = readable = false;
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    x11_->Flush();
    if (x11_->HasQueued()) continue;
    int timeout = -1;
    if (deadline) timeout = std::max(static_cast<std::int32_t>(*deadline - TickCount()), 0);
    // While the grab is not yet in place (another program holds one), come
    // back soon to try again.
    if (x11_->shown() && !grabbed_ && grabAttempts_ < kGrabAttempts) timeout = timeout < 0 ? 50 : std::min(timeout, 50);
    if (timeout == 0) {
      if (deadline) return false;
      continue;
    }
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {quitSignals_.fd(), POLLIN, 0}};
    int ready = poll(fds, quitSignals_.fd() >= 0 ? 2 : 1, timeout);
    readable = ready > 0 && fds[0].revents != 0;
    signalled = ready > 0 && (fds[1].revents & POLLIN) != 0;
    if (ready == 0 && deadline && static_cast<std::int32_t>(*deadline - TickCount()) <= 0) return false;
  }
}

}  // namespace platform::sdl
