// The real display through SDL2: the saver in SDL's full-screen window (or
// the daemon's window named by XSCREENSAVER_WINDOW), into which every
// top-level is composed so that the password prompt appears on it; set-up
// mode's desktop windows beside it. Each present sends only the changed
// rectangles.
#include "platform/hosts/sdl/sdl_host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/sdl/sdl_on_x11.h"
#include "platform/hosts/sdl/sdl_video.h"
#include "platform/hosts/sdl/wayland_support.h"

namespace platform {
namespace sdl {

namespace {

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

SdlHost::SdlHost(std::optional<int> desktopScale) : desktop_(desktopScale) {}

SdlHost::~SdlHost() {
  desktop_.Close();
  CloseScreenWindow();
  StopVideo();
  StopToleratingLoss();
}

bool SdlHost::Start(std::optional<unsigned long> foreignWindow, std::string& error) {
  if (!StartVideo(foreignWindow.has_value(), error)) return false;

  int displayIndex = 0;
  int gx = 0;
  int gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    SDL_Point point{gx, gy};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) displayIndex = i;
  }
  if (SDL_GetDisplayBounds(displayIndex, &display_) != 0) {
    error = std::string("cannot read the display size: ") + SDL_GetError();
    return false;
  }
  screen_.Resize(display_.w, display_.h);
  hosts::DesktopHooks hooks;
  hooks.clock = &clock_;
  hooks.pointer = &pointer_;
  hooks.repaint = [this] { Present(); };
  hooks.display = {display_.x, display_.y, display_.x + display_.w, display_.y + display_.h};
  desktop_.Attach(std::move(hooks));

  if (foreignWindow) {
    if (!X11WindowExists(*foreignWindow)) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", *foreignWindow);
      error = std::string("XSCREENSAVER_WINDOW ") + id + " is not a window on this display";
      return false;
    }
    foreign_ = foreignWindow;
    TolerateLossOf(*foreignWindow);
    if (!EnsureScreenWindow()) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", *foreignWindow);
      error = std::string("cannot draw into XSCREENSAVER_WINDOW ") + id + ": " + SDL_GetError();
      return false;
    }
  }
  return true;
}

SIZE SdlHost::ScreenSize() { return {Clamp16(screen_.width()), Clamp16(screen_.height())}; }

bool SdlHost::EnsureScreenWindow() {
  if (screenWindow_ != nullptr) return true;
  if (cannotShow_) return false;
  if (foreign_) {
    screenWindow_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(*foreign_)));
    if (screenWindow_ == nullptr) return false;
    WatchExposures(screenWindow_);
    auto size = QueryX11WindowSize(screenWindow_);
    WindowSize now = size.value_or(WindowSize{0, 0});
    if (!size) SDL_GetWindowSize(screenWindow_, &now.width, &now.height);
    if (now.width != screen_.width() || now.height != screen_.height()) screen_.Resize(now.width, now.height);
    nextSizePoll_ = TickCount() + kSizePollMs;
  } else {
    constexpr Uint32 kFlags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                              SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_INPUT_GRABBED;
    screenWindow_ = SDL_CreateWindow("Strolla2", display_.x, display_.y, display_.w, display_.h, kFlags);
    if (screenWindow_ == nullptr ||
        (DriverNeedsRenderer() && !rendered_.Open(screenWindow_, screen_.width(), screen_.height()))) {
      GiveUpShowing();
      return false;
    }
    SDL_SetWindowKeyboardGrab(screenWindow_, SDL_TRUE);
    SDL_RaiseWindow(screenWindow_);
    grabs_.Reset();
    grabbed_ = false;
    TryGrab();
  }
  desktop_.SetScreenWindow(screenWindow_);
  damage_.Forget();
  damage_.RedrawAll();
  ApplyCursor();
  return true;
}

// Nothing can be shown: say so once and end with 1, rather than try to make
// the window again at every tick.
void SdlHost::GiveUpShowing() {
  std::fprintf(stderr, "strolla2: cannot show the saver on this display: %s\n", SDL_GetError());
  if (screenWindow_ != nullptr) SDL_DestroyWindow(screenWindow_);
  screenWindow_ = nullptr;
  cannotShow_ = true;
  QueueQuit(1);
}

void SdlHost::CloseScreenWindow() {
  if (screenWindow_ == nullptr) return;
  rendered_.Close();
  SDL_DestroyWindow(screenWindow_);  // a daemon's window stays; only SDL's hold on it goes
  screenWindow_ = nullptr;
  desktop_.SetScreenWindow(nullptr);
  damage_.Forget();
  grabbed_ = false;
  ApplyCursor();
}

void SdlHost::TryGrab() {
  const std::uint32_t now = TickCount();
  if (foreign_ || screenWindow_ == nullptr || grabbed_ || !grabs_.Due(now)) return;
  // SDL grabs only once the desktop gives the window the focus, which a bare
  // X server never does; off X11 SDL's own grab is all there is. Another
  // program that holds a grab now may let go later: tried for as long as it takes.
  grabbed_ = !IsX11(screenWindow_) || GrabX11Input(screenWindow_);
  if (!grabbed_) grabs_.Failed(now);
}

void SdlHost::ApplyCursor() {
  // Over the saver the pointer never shows, whatever the layer asks.
  desktop_.ShowCursor(cursorVisible_ && screenWindow_ == nullptr);
}

void SdlHost::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ApplyCursor();
}

POINT SdlHost::CursorPos() {
  // Where the last motion put it, so that a position set a moment ago reads
  // back at once, clamped to the screen as the real pointer is.
  if (pointer_.known()) return pointer_.Position();
  if (!foreign_) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {Clamp16(x - display_.x), Clamp16(y - display_.y)};
  }
  return {Clamp16(screen_.width() / 2), Clamp16(screen_.height() / 2)};
}

void SdlHost::SetCursorPos(POINT p) {
  int x = std::clamp<int>(p.x, 0, std::max(0, screen_.width() - 1));
  int y = std::clamp<int>(p.y, 0, std::max(0, screen_.height() - 1));
  if (foreign_ && screenWindow_ != nullptr) {
    SDL_WarpMouseInWindow(screenWindow_, x, y);
  } else {
    SDL_WarpMouseGlobal(display_.x + x, display_.y + y);
  }
  // Report the motion now, as the layer expects; the X server's own report of
  // the warp arrives later and is dropped then, so that the pointer does not
  // seem to move back.
  pointer_.Warped(x, y, TickCount(), pending_);
}

void SdlHost::PollForeignSize() {
  if (!foreign_ || screenWindow_ == nullptr) return;
  std::uint32_t now = TickCount();
  if (static_cast<std::int32_t>(now - nextSizePoll_) < 0) return;
  nextSizePoll_ = now + kSizePollMs;
  auto size = QueryX11WindowSize(screenWindow_);
  if (!size || WindowLost()) {
    // The daemon's window is gone, and with it the reason to run.
    QueueQuit();
    // SDL lets go of a window it did not create without touching it.
    SDL_DestroyWindow(screenWindow_);
    screenWindow_ = nullptr;
    desktop_.SetScreenWindow(nullptr);
    foreignGone_ = true;
    return;
  }
  if (size->width == screen_.width() && size->height == screen_.height()) return;
  // SDL keeps a foreign window at the size it first saw: take it afresh.
  SDL_DestroyWindow(screenWindow_);
  screenWindow_ = nullptr;
  desktop_.SetScreenWindow(nullptr);
  screen_.Resize(size->width, size->height);
  if (!EnsureScreenWindow()) return;
  InputEvent resized;
  resized.kind = InputEvent::Kind::ScreenResized;
  pending_.push_back(resized);
}

bool SdlHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  for (;;) {
    TryGrab();
    PollForeignSize();
    if (TakePending(event)) return true;
    int timeout = hosts::TimeoutUntil(deadline, TickCount());
    // Size changes of a daemon's window are only seen by asking.
    if (foreign_) timeout = hosts::Sooner(timeout, static_cast<int>(kSizePollMs));
    // While the grab is not yet in place, come back to try again.
    if (!foreign_ && screenWindow_ != nullptr && !grabbed_)
      timeout = hosts::Sooner(timeout, grabs_.TimeoutUntilDue(TickCount()));
    if (desktop_.WaylandPopupsUp()) timeout = hosts::Sooner(timeout, SdlDesktop::kPopupWaitMs);
    SDL_Event e;
    int got = timeout == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
    // A compositor that went away shows as a quit; it is no reason to end well.
    EndIfWaylandLost(screenWindow_ != nullptr ? screenWindow_ : desktop_.AnyWindow());
    desktop_.TakePopupPointer(pending_);
    if (got != 0) {
      Translate(e);
      continue;
    }
    if (deadline && static_cast<std::int32_t>(*deadline - TickCount()) <= 0) {
      TryGrab();
      PollForeignSize();
      if (pending_.empty()) return false;
    }
  }
}

}  // namespace sdl

std::unique_ptr<Host> CreateSdlHost(const hosts::RealHostOptions& options, std::string& error) {
  auto host = std::make_unique<sdl::SdlHost>(options.desktopScale);
  if (!host->Start(options.daemonWindow, error)) return nullptr;
  return host;
}

std::unique_ptr<hosts::DesktopWindows> CreateSdlDesktop(const hosts::RealHostOptions& options) {
  return std::make_unique<sdl::SdlDesktop>(options.desktopScale);
}

}  // namespace platform
