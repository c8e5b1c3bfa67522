// The real display through SDL2, and X11 saver mode beside it.
//
// The presentations, chosen from the windows the layer has: while a
// borderless window as large as the screen exists (the saver), one window
// over the screen (or the daemon's window named by XSCREENSAVER_WINDOW) into
// which every top-level is composed, so that the password prompt appears on
// it; otherwise one ordinary desktop window per top-level (set-up mode). On
// X11 the saver's window goes straight through Xlib (x11_saver_window.h,
// x11_saver_mode.cpp); elsewhere it is SDL's full-screen window.
//
// Each present sends only the changed rectangles: on a machine without a GPU
// that is what keeps a tick as cheap at 4K as at 1080p.
#include "platform/hosts/sdl/sdl_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/hosts/sdl/create_sdl_host.h"
#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/common/window_id.h"
#include "platform/hosts/sdl/sdl_library.h"
#include "platform/hosts/sdl/wayland_support.h"
#include "platform/hosts/sdl/x11_display.h"
#include "platform/hosts/sdl/x11_saver_window.h"
#include "platform/hosts/sdl/x11_support.h"

namespace platform {
namespace sdl {

namespace {

// Starts SDL's video on the desktop's display: X11 when DISPLAY is set (always
// for a daemon's window), Wayland when WAYLAND_DISPLAY is. SDL on its own
// would fall back to an off-screen driver, and the saver would then run where
// nobody sees it.
void SetSdlHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Let the monitor power off while the saver runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing a window is the layer's decision (CloseRequest), never an implied quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

bool InitVideo(bool needX11, std::string& error) {
  if (!LoadSdl(error)) return false;
  SetSdlHints();
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::vector<std::string> drivers;
  if (x11 != nullptr && *x11 != '\0') drivers.emplace_back("x11");
  if (!needX11 && wayland != nullptr && *wayland != '\0') drivers.emplace_back("wayland");
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
    drivers.assign(1, chosen);
  }
  if (drivers.empty()) {
    error = "XSCREENSAVER_WINDOW names an X window, but DISPLAY is not set";
    return false;
  }
  std::string failures;
  for (const auto& driver : drivers) {
    // SDL's X11 driver, started again in a process that has already stopped
    // it once, sometimes fails to connect the first time; another try connects.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) SDL_Delay(50);
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        PrepareWindowSurfaces();
        return true;
      }
    }
    std::string name = driver == "x11" ? "DISPLAY=" + std::string(x11 ? x11 : "")
                                       : driver == "wayland" ? "WAYLAND_DISPLAY=" + std::string(wayland ? wayland : "")
                                                             : "SDL_VIDEODRIVER=" + driver;
    if (!failures.empty()) failures += "; ";
    failures += name + ": " + SDL_GetError();
  }
  error = "cannot open the display (" + failures + ")";
  return false;
}

// A lost X connection, ours or SDL's, ends the process (x11_display.h).
void WatchForLostDisplay() {
  if (const char* x11 = std::getenv("DISPLAY"); x11 != nullptr && *x11 != '\0') EndProcessWhenDisplayLost(x11);
}

}  // namespace

SdlHost::~SdlHost() {
  CloseDesktopWindows();
  CloseScreenWindow();
  x11_.reset();
  if (SdlLoaded()) SDL_Quit();
  StopToleratingLoss();
}

// The one place that chooses how the saver is shown. On X11, whenever the
// display takes the layer's pixels as they are, the saver's window (ours or
// the daemon's) goes straight through Xlib (x11_saver_mode.cpp), and SDL's
// video starts only if a desktop window is wanted (set-up mode). Elsewhere
// (Wayland, an X server of another pixel format) SDL does it all.
bool SdlHost::Start(std::optional<unsigned long> foreignWindow, std::string& error) {
  WatchForLostDisplay();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool x11Wanted = driver == nullptr || *driver == '\0' || std::string_view(driver) == "x11";
  if (x11Wanted) x11_ = X11SaverWindow::Open(foreignWindow);
  if (x11_) {
    foreign_ = foreignWindow;
    const Rect screen = x11_->screen();
    display_ = {screen.left, screen.top, screen.width(), screen.height()};
    quitSignals_.Catch();  // failing that, SIGTERM ends the process as it does by default
    return true;
  }
  return StartSdl(foreignWindow, error);
}

bool SdlHost::EnsureSdlVideo() {
  if (sdlVideo_) return true;
  if (sdlVideoFailed_) return false;
  // SDL's own SIGTERM handling takes over, as it is installed only where
  // nobody else catches the signal.
  quitSignals_.Release();
  std::string error;
  if (!InitVideo(false, error)) {
    // No window of set-up mode can be shown: say so once and end with 1,
    // rather than run on where nobody sees it.
    std::fprintf(stderr, "strolla2: %s\n", error.c_str());
    sdlVideoFailed_ = true;
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    quit.exitCode = 1;
    pending_.push_back(quit);
    return false;
  }
  WatchForLostDisplay();
  SDL_StartTextInput();
  sdlVideo_ = true;
  return true;
}

bool SdlHost::StartSdl(std::optional<unsigned long> foreignWindow, std::string& error) {
  if (!InitVideo(foreignWindow.has_value(), error)) return false;
  WatchForLostDisplay();
  sdlVideo_ = true;
  SDL_StartTextInput();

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

SIZE SdlHost::ScreenSize() {
  if (x11_) return x11_->ScreenSize();
  return {Clamp16(screen_.width()), Clamp16(screen_.height())};
}

std::uint32_t SdlHost::TickCount() { return clock_.TickCount(); }

TimeOfDay SdlHost::LocalTime() { return hosts::LocalTimeOfDay(); }

void SdlHost::Beep() { hosts::BeepOnTerminal(); }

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
    if (screenWindow_ == nullptr || (DriverNeedsRenderer() && !rendered_.Open(screenWindow_, screen_.width(),
                                                                               screen_.height()))) {
      GiveUpShowing();
      return false;
    }
    SDL_SetWindowKeyboardGrab(screenWindow_, SDL_TRUE);
    SDL_RaiseWindow(screenWindow_);
    grabAttempts_ = 0;
    grabbed_ = false;
    TryGrab();
  }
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
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  quit.exitCode = 1;
  pending_.push_back(quit);
}

void SdlHost::CloseScreenWindow() {
  if (screenWindow_ == nullptr) return;
  rendered_.Close();
  SDL_DestroyWindow(screenWindow_);  // a daemon's window stays; only SDL's hold on it goes
  screenWindow_ = nullptr;
  damage_.Forget();
  grabbed_ = false;
  ApplyCursor();
}

void SdlHost::TryGrab() {
  if (x11_) {
    if (!x11_->shown() || grabbed_ || grabAttempts_ >= kGrabAttempts) return;
    ++grabAttempts_;
    grabbed_ = x11_->TryGrab();
    return;
  }
  if (foreign_ || screenWindow_ == nullptr || grabbed_ || grabAttempts_ >= kGrabAttempts) return;
  ++grabAttempts_;
  // SDL grabs only once the desktop gives the window the focus, which a bare
  // X server never does; off X11 SDL's own grab is all there is.
  grabbed_ = !IsX11(screenWindow_) || GrabX11Input(screenWindow_);
}

void SdlHost::ApplyCursor() {
  // Over the saver the pointer never shows, whatever the layer asks.
  // (X11 saver mode's window has no visible cursor of its own.)
  bool show = cursorVisible_ && screenWindow_ == nullptr;
  if (sdlVideo_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ApplyCursor();
}

POINT SdlHost::CursorPos() {
  // Where the last motion put it, so that a position set a moment ago reads
  // back at once, clamped to the screen as the real pointer is.
  if (pointer_.known()) return {Clamp16(pointer_.x()), Clamp16(pointer_.y())};
  if (x11_) return x11_->StartPointer();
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
  if (x11_) {
    // Kept on the whole desktop, which may be larger than the layer's screen.
    POINT at = x11_->Warp(p.x, p.y);
    x = at.x;
    y = at.y;
  } else if (foreign_ && screenWindow_ != nullptr) {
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
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    pending_.push_back(quit);
    // SDL lets go of a window it did not create without touching it.
    SDL_DestroyWindow(screenWindow_);
    screenWindow_ = nullptr;
    foreignGone_ = true;
    return;
  }
  if (size->width == screen_.width() && size->height == screen_.height()) return;
  // SDL keeps a foreign window at the size it first saw: take it afresh.
  SDL_DestroyWindow(screenWindow_);
  screenWindow_ = nullptr;
  screen_.Resize(size->width, size->height);
  if (!EnsureScreenWindow()) return;
  InputEvent resized;
  resized.kind = InputEvent::Kind::ScreenResized;
  pending_.push_back(resized);
}

bool SdlHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  if (x11_ && (x11_->shown() || !sdlVideo_)) return NextX11Event(event, deadline);
  for (;;) {
    TryGrab();
    PollForeignSize();
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    int timeout = -1;
    if (deadline) {
      auto left = static_cast<std::int32_t>(*deadline - TickCount());
      timeout = std::max(left, 0);
    }
    // Size changes of a daemon's window are only seen by asking.
    if (foreign_) timeout = timeout < 0 ? static_cast<int>(kSizePollMs) : std::min(timeout, static_cast<int>(kSizePollMs));
    // While the grab is not yet in place, come back soon to try again.
    if (!foreign_ && screenWindow_ != nullptr && !grabbed_ && grabAttempts_ < kGrabAttempts) {
      timeout = timeout < 0 ? 50 : std::min(timeout, 50);
    }
    SDL_Event e;
    int got = timeout == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
    // A compositor that went away shows as a quit; it is no reason to end well.
    EndIfWaylandLost(screenWindow_ != nullptr ? screenWindow_ : desktop_.empty() ? nullptr : desktop_.front().window);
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

std::unique_ptr<Host> CreateSdlHost(std::string& error) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool haveDisplay = (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
  if (!haveDisplay) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (for a virtual screen set STROLLA2_HOST=headless)";
    return nullptr;
  }
  std::optional<unsigned long> foreign;
  if (const char* id = std::getenv("XSCREENSAVER_WINDOW"); id != nullptr && *id != '\0') {
    foreign = hosts::ParseWindowId(id);
    if (!foreign) {
      error = std::string("XSCREENSAVER_WINDOW \"") + id + "\" is not a window id (hexadecimal 0x... or decimal)";
      return nullptr;
    }
  }
  auto host = std::make_unique<sdl::SdlHost>();
  if (const char* scale = std::getenv("STROLLA2_SCALE"); scale != nullptr && *scale != '\0') {
    std::optional<int> value = hosts::ParseDesktopScale(scale, error);
    if (!value) return nullptr;
    host->RequestDesktopScale(value);
  }
  if (!host->Start(foreign, error)) return nullptr;
  return host;
}

}  // namespace platform
