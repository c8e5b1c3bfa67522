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
    placed_.clear();
    grabAttempts_ = 0;
    grabbed_ = false;
    TryGrab();
  }
  std::vector<Rect> damage;
  CollectDamage(damage);
  if (redrawAll_) x11_->RedrawAll();
  redrawAll_ = false;
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  MergeDamage(damage);
  x11_->Present(tops_, damage);
}

// Takes what the X server has sent (flushing what we have for it on the
// way), SDL's events when its video runs, and a quit signal when `signalled`;
// true when that may have brought events.
bool SdlHost::DrainX11(bool signalled) {
  std::deque<InputEvent> raw;
  x11_->Drain(raw);
  bool any = !raw.empty();
  for (const auto& e : raw) {
    if (e.kind == InputEvent::Kind::MouseMove) {
      if (!IsWarpEcho(e.x, e.y)) QueueMotion(e.x, e.y, 0);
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

// A tick that nothing interrupts costs one poll, the write of what it drew
// and one read that finds nothing: the wait ends at the deadline and returns
// at once, and what the X server sent meanwhile is read on the next call.
bool SdlHost::NextX11Event(InputEvent& event, std::optional<std::uint32_t> deadline) {
  Display* display = x11_->display();
  bool signalled = false;
  for (;;) {
    TryGrab();
    if (DrainX11(signalled) && pending_.empty()) continue;  // drawing an exposure may have read more
    signalled = false;
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    int timeout = -1;
    if (deadline) timeout = std::max(static_cast<std::int32_t>(*deadline - SDL_GetTicks()), 0);
    // While the grab is not yet in place (another program holds one), come
    // back soon to try again.
    if (x11_->shown() && !grabbed_ && grabAttempts_ < kGrabAttempts) timeout = timeout < 0 ? 50 : std::min(timeout, 50);
    if (timeout == 0) {
      if (deadline) return false;
      continue;
    }
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {quitSignals_.fd(), POLLIN, 0}};
    int ready = poll(fds, quitSignals_.fd() >= 0 ? 2 : 1, timeout);
    signalled = ready > 0 && (fds[1].revents & POLLIN) != 0;
    if (ready == 0 && deadline && static_cast<std::int32_t>(*deadline - SDL_GetTicks()) <= 0) return false;
  }
}

}  // namespace platform::sdl
