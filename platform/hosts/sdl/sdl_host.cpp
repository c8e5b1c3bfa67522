// The real display through SDL2.
//
// Two presentations, chosen from the windows the layer has: while a
// borderless window as large as the screen exists (the saver), one full-screen
// window (or the daemon's window named by XSCREENSAVER_WINDOW) into which every
// top-level is composed, so that the password prompt appears on it; otherwise
// one ordinary desktop window per top-level (set-up mode).
//
// Drawing goes through SDL's window surface with framebuffer acceleration
// off, and each present sends only the changed rectangles: on a machine
// without a GPU that is what keeps a tick as cheap at 4K as at 1080p.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "platform/hosts/hosts.h"
#include "platform/hosts/sdl/sdl_keys.h"
#include "platform/hosts/sdl/x11_support.h"

namespace platform {

namespace {

using sdl::WindowSize;

constexpr std::uint32_t kSizePollMs = 250;
constexpr int kGrabAttempts = 40;  // one per wait, roughly two seconds at 20 ticks/s
constexpr std::size_t kMaxDamageRects = 16;
constexpr std::uint32_t kWarpEchoMs = 1000;

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// Where a top-level was when it was last presented.
struct Placement {
  HWND hwnd = 0;
  const Surface* surface = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = false;
  Rect rect() const { return {x, y, x + width, y + height}; }
  friend bool operator==(const Placement&, const Placement&) = default;
};

Placement PlacementOf(const TopLevelView& top) {
  Placement p{top.hwnd, top.surface, top.x, top.y, 0, 0, top.visible && top.surface != nullptr};
  if (top.surface != nullptr) {
    p.width = top.surface->width();
    p.height = top.surface->height();
  }
  return p;
}

// The layer hands its surfaces out read-only, yet presenting them is what
// takes their changed rectangles; the surfaces themselves are not const.
std::vector<Rect> TakeDirty(const Surface* surface) {
  return surface == nullptr ? std::vector<Rect>{} : const_cast<Surface*>(surface)->TakeDirty();
}

// Overlapping rectangles become one, and a long list becomes its bounding box:
// fewer, larger updates cost less than many tiny ones.
void MergeDamage(std::vector<Rect>& rects) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!Intersect(rects[i], rects[j]).empty()) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxDamageRects) {
    Rect all;
    for (const auto& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }
}

// Copies `area` of `src` to (`area.left` + dx, `area.top` + dy) of `dst`,
// converting to whatever pixel format the desktop gave the window.
void CopyToSdl(const Surface& src, Rect area, SDL_Surface* dst, int dx, int dy) {
  area = Intersect(area, src.bounds());
  area = Intersect(area, Offset(Rect{0, 0, dst->w, dst->h}, -dx, -dy));
  if (area.empty()) return;
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return;
  auto* out = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(area.top + dy) * dst->pitch +
              static_cast<std::ptrdiff_t>(area.left + dx) * dst->format->BytesPerPixel;
  SDL_ConvertPixels(area.width(), area.height(), SDL_PIXELFORMAT_RGB888, src.row(area.top) + area.left,
                    src.width() * 4, dst->format->format, out, dst->pitch);
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}

SDL_Rect ToSdl(const Rect& r) { return {r.left, r.top, r.width(), r.height()}; }

// An ordinary desktop window showing one top-level (set-up mode).
struct DesktopWindow {
  HWND hwnd = 0;
  SDL_Window* window = nullptr;
  Placement placed;
  std::string title;
  HWND owner = 0;
  bool shown = false;
  bool redraw = true;
};

// Starts SDL's video on the desktop's display: X11 when DISPLAY is set (always
// for a daemon's window), Wayland when WAYLAND_DISPLAY is. SDL on its own
// would fall back to an off-screen driver, and the saver would then run where
// nobody sees it.
bool InitVideo(bool needX11, std::string& error) {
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
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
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

class SdlHost final : public Host {
 public:
  SdlHost() = default;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  bool Start(std::optional<unsigned long> foreignWindow, std::string& error);

  std::string_view Name() const override { return "sdl"; }
  SIZE ScreenSize() override { return {Clamp16(screen_.width()), Clamp16(screen_.height())}; }
  std::uint32_t TickCount() override { return SDL_GetTicks(); }
  TimeOfDay LocalTime() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override;
  void Beep() override;
  void Attach(const WindowSystemView* windows) override { view_ = windows; }
  void Present() override;

 private:
  bool FullScreenWanted() const;
  bool EnsureScreenWindow();
  void CloseScreenWindow();
  void PresentFullScreen();
  void CollectDamage(std::vector<Rect>& damage);
  void PresentDesktopWindows();
  void PresentDesktopWindow(DesktopWindow& dw, const TopLevelView& top);
  void CloseDesktopWindows();
  void ApplyCursor();
  void TryGrab();
  void PollForeignSize();
  void Translate(const SDL_Event& e);
  void QueueMotion(int x, int y, HWND window);
  bool IsWarpEcho(int x, int y);
  bool ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const;
  HWND SaverWindow() const;

  const WindowSystemView* view_ = nullptr;
  std::vector<TopLevelView> tops_;
  std::deque<InputEvent> pending_;

  Surface screen_;  // the composed screen in full-screen mode; its size is the screen's
  SDL_Rect display_{};
  SDL_Window* screenWindow_ = nullptr;
  std::optional<unsigned long> foreign_;
  bool foreignGone_ = false;  // the daemon destroyed its window: nothing to draw into any more
  std::vector<Placement> placed_;
  bool redrawAll_ = true;
  int grabAttempts_ = 0;
  bool grabbed_ = false;
  std::uint32_t nextSizePoll_ = 0;

  std::vector<DesktopWindow> desktop_;
  bool cursorVisible_ = true;
  bool havePointer_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool presenting_ = false;
  struct Warp {
    int x = 0;
    int y = 0;
    std::uint32_t when = 0;
  };
  std::deque<Warp> warps_;  // positions SetCursorPos moved to, until the X server reports them
};

SdlHost::~SdlHost() {
  CloseDesktopWindows();
  CloseScreenWindow();
  SDL_Quit();
}

bool SdlHost::Start(std::optional<unsigned long> foreignWindow, std::string& error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Let the monitor power off while the saver runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing a window is the layer's decision (CloseRequest), never an implied quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!InitVideo(foreignWindow.has_value(), error)) return false;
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
    if (!sdl::X11WindowExists(*foreignWindow)) {
      char id[32];
      SDL_snprintf(id, sizeof id, "0x%lx", *foreignWindow);
      error = std::string("XSCREENSAVER_WINDOW ") + id + " is not a window on this display";
      return false;
    }
    foreign_ = foreignWindow;
    sdl::TolerateLossOf(*foreignWindow);
    if (!EnsureScreenWindow()) {
      char id[32];
      SDL_snprintf(id, sizeof id, "0x%lx", *foreignWindow);
      error = std::string("cannot draw into XSCREENSAVER_WINDOW ") + id + ": " + SDL_GetError();
      return false;
    }
  }
  return true;
}

TimeOfDay SdlHost::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min};
}

void SdlHost::Beep() {
  // SDL has no beep; a terminal does.
  if (isatty(STDERR_FILENO) != 0) {
    [[maybe_unused]] auto written = write(STDERR_FILENO, "\a", 1);
  }
}

HWND SdlHost::SaverWindow() const {
  HWND saver = 0;
  for (const auto& top : tops_) {
    if (top.popupCoversScreen) saver = top.hwnd;
  }
  return saver;
}

bool SdlHost::FullScreenWanted() const {
  if (foreign_) return true;
  return std::any_of(tops_.begin(), tops_.end(),
                     [](const TopLevelView& t) { return t.popupCoversScreen && t.visible && t.surface; });
}

bool SdlHost::EnsureScreenWindow() {
  if (screenWindow_ != nullptr) return true;
  if (foreign_) {
    screenWindow_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(*foreign_)));
    if (screenWindow_ == nullptr) return false;
    sdl::WatchExposures(screenWindow_);
    auto size = sdl::QueryX11WindowSize(screenWindow_);
    WindowSize now = size.value_or(WindowSize{0, 0});
    if (!size) SDL_GetWindowSize(screenWindow_, &now.width, &now.height);
    if (now.width != screen_.width() || now.height != screen_.height()) screen_.Resize(now.width, now.height);
    nextSizePoll_ = SDL_GetTicks() + kSizePollMs;
  } else {
    constexpr Uint32 kFlags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                              SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_INPUT_GRABBED;
    screenWindow_ = SDL_CreateWindow("Strolla2", display_.x, display_.y, display_.w, display_.h, kFlags);
    if (screenWindow_ == nullptr) return false;
    SDL_SetWindowKeyboardGrab(screenWindow_, SDL_TRUE);
    SDL_RaiseWindow(screenWindow_);
    grabAttempts_ = 0;
    grabbed_ = false;
    TryGrab();
  }
  placed_.clear();
  redrawAll_ = true;
  ApplyCursor();
  return true;
}

void SdlHost::CloseScreenWindow() {
  if (screenWindow_ == nullptr) return;
  SDL_DestroyWindow(screenWindow_);  // a daemon's window stays; only SDL's hold on it goes
  screenWindow_ = nullptr;
  placed_.clear();
  grabbed_ = false;
  ApplyCursor();
}

void SdlHost::TryGrab() {
  if (foreign_ || screenWindow_ == nullptr || grabbed_ || grabAttempts_ >= kGrabAttempts) return;
  ++grabAttempts_;
  // SDL grabs only once the desktop gives the window the focus, which a bare
  // X server never does; off X11 SDL's own grab is all there is.
  grabbed_ = !sdl::IsX11(screenWindow_) || sdl::GrabX11Input(screenWindow_);
}

void SdlHost::ApplyCursor() {
  // Over the saver the pointer never shows, whatever the layer asks.
  bool show = cursorVisible_ && screenWindow_ == nullptr;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ApplyCursor();
}

POINT SdlHost::CursorPos() {
  // Where the last motion put it, so that a position set a moment ago reads
  // back at once, clamped to the screen as the real pointer is.
  if (havePointer_) return {Clamp16(pointerX_), Clamp16(pointerY_)};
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
  if (!havePointer_ || x != pointerX_ || y != pointerY_) {
    warps_.push_back({x, y, SDL_GetTicks()});
    if (warps_.size() > 8) warps_.pop_front();
  }
  QueueMotion(x, y, 0);
}

bool SdlHost::IsWarpEcho(int x, int y) {
  std::uint32_t now = SDL_GetTicks();
  while (!warps_.empty() && now - warps_.front().when > kWarpEchoMs) warps_.pop_front();
  for (auto it = warps_.begin(); it != warps_.end(); ++it) {
    if (it->x == x && it->y == y) {
      warps_.erase(warps_.begin(), it + 1);
      return true;
    }
  }
  return false;
}

void SdlHost::QueueMotion(int x, int y, HWND window) {
  if (havePointer_ && x == pointerX_ && y == pointerY_) return;
  havePointer_ = true;
  pointerX_ = x;
  pointerY_ = y;
  InputEvent event;
  event.kind = InputEvent::Kind::MouseMove;
  event.x = x;
  event.y = y;
  event.window = window;
  pending_.push_back(event);
}

void SdlHost::Present() {
  if (view_ == nullptr || presenting_ || foreignGone_) return;
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (FullScreenWanted()) {
    CloseDesktopWindows();
    PresentFullScreen();
  } else {
    CloseScreenWindow();
    PresentDesktopWindows();
  }
  presenting_ = false;
}

void SdlHost::CollectDamage(std::vector<Rect>& damage) {
  std::vector<Placement> now;
  now.reserve(tops_.size());
  for (const auto& top : tops_) now.push_back(PlacementOf(top));
  // A change of stacking order can reveal anything: redraw all.
  bool sameOrder = now.size() == placed_.size() &&
                   std::equal(now.begin(), now.end(), placed_.begin(),
                              [](const Placement& a, const Placement& b) { return a.hwnd == b.hwnd; });
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Placement& p = now[i];
    auto old = std::find_if(placed_.begin(), placed_.end(), [&](const Placement& o) { return o.hwnd == p.hwnd; });
    std::vector<Rect> dirty = TakeDirty(p.surface);
    if (old == placed_.end() || !(*old == p)) {
      if (old != placed_.end() && old->visible) damage.push_back(old->rect());
      if (p.visible) damage.push_back(p.rect());
    } else if (p.visible) {
      for (const auto& r : dirty) damage.push_back(Offset(r, p.x, p.y));
    }
  }
  for (const auto& old : placed_) {
    bool gone = std::none_of(now.begin(), now.end(), [&](const Placement& p) { return p.hwnd == old.hwnd; });
    if (gone && old.visible) damage.push_back(old.rect());
  }
  if (!sameOrder && !placed_.empty()) redrawAll_ = true;
  placed_ = std::move(now);
}

void SdlHost::PresentFullScreen() {
  if (!EnsureScreenWindow()) return;
  SDL_Surface* target = SDL_GetWindowSurface(screenWindow_);
  if (target == nullptr) return;
  std::vector<Rect> damage;
  CollectDamage(damage);
  if (redrawAll_) damage.assign(1, screen_.bounds());
  redrawAll_ = false;
  for (auto& r : damage) r = Intersect(r, screen_.bounds());
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  if (damage.empty()) return;
  MergeDamage(damage);
  std::vector<SDL_Rect> update;
  update.reserve(damage.size());
  for (const auto& r : damage) {
    ComposeScreen(*view_, screen_, r);
    CopyToSdl(screen_, r, target, 0, 0);
    Rect shown = Intersect(r, Rect{0, 0, target->w, target->h});
    if (!shown.empty()) update.push_back(ToSdl(shown));
  }
  if (!update.empty()) SDL_UpdateWindowSurfaceRects(screenWindow_, update.data(), static_cast<int>(update.size()));
}

void SdlHost::PresentDesktopWindows() {
  for (const auto& top : tops_) {
    auto dw = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.hwnd; });
    if (!top.visible || top.surface == nullptr || top.surface->width() <= 0 || top.surface->height() <= 0) {
      TakeDirty(top.surface);
      if (dw != desktop_.end() && dw->shown) {
        SDL_HideWindow(dw->window);
        dw->shown = false;
      }
      continue;
    }
    if (dw == desktop_.end()) {
      DesktopWindow fresh;
      fresh.hwnd = top.hwnd;
      fresh.title = std::string(top.title);
      fresh.placed = PlacementOf(top);
      fresh.window = SDL_CreateWindow(fresh.title.c_str(), display_.x + top.x, display_.y + top.y,
                                      top.surface->width(), top.surface->height(), SDL_WINDOW_HIDDEN);
      if (fresh.window == nullptr) continue;
      desktop_.push_back(std::move(fresh));
      dw = desktop_.end() - 1;
    }
    PresentDesktopWindow(*dw, top);
  }
  for (auto it = desktop_.begin(); it != desktop_.end();) {
    bool gone = std::none_of(tops_.begin(), tops_.end(), [&](const TopLevelView& t) { return t.hwnd == it->hwnd; });
    if (gone) {
      SDL_DestroyWindow(it->window);
      it = desktop_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlHost::PresentDesktopWindow(DesktopWindow& dw, const TopLevelView& top) {
  Placement p = PlacementOf(top);
  if (dw.title != top.title) {
    dw.title = std::string(top.title);
    SDL_SetWindowTitle(dw.window, dw.title.c_str());
  }
  if (p.width != dw.placed.width || p.height != dw.placed.height) {
    SDL_SetWindowSize(dw.window, p.width, p.height);
    dw.redraw = true;
  }
  if (p.x != dw.placed.x || p.y != dw.placed.y) SDL_SetWindowPosition(dw.window, display_.x + p.x, display_.y + p.y);
  dw.placed = p;
  if (top.owner != dw.owner) {
    // Dialogs stay above the window that owns them.
    auto owner = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.owner; });
    if (owner != desktop_.end() && owner->window != nullptr) SDL_SetWindowModalFor(dw.window, owner->window);
    dw.owner = top.owner;
  }
  if (!dw.shown) {
    SDL_ShowWindow(dw.window);
    dw.shown = true;
    dw.redraw = true;
  }
  SDL_Surface* target = SDL_GetWindowSurface(dw.window);
  if (target == nullptr) return;
  if (target->w != p.width || target->h != p.height) dw.redraw = true;
  std::vector<Rect> rects = TakeDirty(top.surface);
  if (dw.redraw) rects.assign(1, top.surface->bounds());
  dw.redraw = false;
  std::vector<SDL_Rect> update;
  for (const auto& r : rects) {
    Rect shown = Intersect(r, Rect{0, 0, std::min(target->w, p.width), std::min(target->h, p.height)});
    if (shown.empty()) continue;
    CopyToSdl(*top.surface, shown, target, 0, 0);
    update.push_back(ToSdl(shown));
  }
  if (!update.empty()) SDL_UpdateWindowSurfaceRects(dw.window, update.data(), static_cast<int>(update.size()));
}

void SdlHost::CloseDesktopWindows() {
  for (auto& dw : desktop_) SDL_DestroyWindow(dw.window);
  desktop_.clear();
}

void SdlHost::PollForeignSize() {
  if (!foreign_ || screenWindow_ == nullptr) return;
  std::uint32_t now = SDL_GetTicks();
  if (static_cast<std::int32_t>(now - nextSizePoll_) < 0) return;
  nextSizePoll_ = now + kSizePollMs;
  auto size = sdl::QueryX11WindowSize(screenWindow_);
  if (!size || sdl::WindowLost()) {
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

bool SdlHost::ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window != nullptr && window == screenWindow_) {
    hwnd = 0;
    return true;
  }
  for (const auto& dw : desktop_) {
    if (dw.window == window) {
      x += dw.placed.x;
      y += dw.placed.y;
      hwnd = dw.hwnd;
      return true;
    }
  }
  return false;
}

void SdlHost::Translate(const SDL_Event& e) {
  InputEvent event;
  switch (e.type) {
    case SDL_QUIT:
      event.kind = InputEvent::Kind::Quit;
      event.exitCode = 0;
      pending_.push_back(event);
      return;
    case SDL_MOUSEMOTION: {
      int x = e.motion.x;
      int y = e.motion.y;
      HWND hwnd = 0;
      if (ToScreen(e.motion.windowID, x, y, hwnd) && !IsWarpEcho(x, y)) QueueMotion(x, y, hwnd);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: event.button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: event.button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: event.button = MouseButton::Middle; break;
        default: return;
      }
      int x = e.button.x;
      int y = e.button.y;
      if (!ToScreen(e.button.windowID, x, y, event.window)) return;
      // A press elsewhere than the last reported motion moves the pointer first.
      QueueMotion(x, y, event.window);
      event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      event.x = x;
      event.y = y;
      pending_.push_back(event);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.key.windowID, ignoredX, ignoredY, event.window);
      event.vk = sdl::VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (e.type == SDL_KEYUP) {
        event.kind = InputEvent::Kind::KeyUp;
        pending_.push_back(event);
        return;
      }
      event.kind = InputEvent::Kind::KeyDown;
      event.repeat = e.key.repeat != 0;
      // The text a press types follows it in the queue.
      SDL_Event next;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        event.ch = sdl::Cp1252FromTypedText(next.text.text);
      }
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (std::uint8_t control = sdl::ControlCharForKey(event.vk, ctrl); control != 0) event.ch = control;
      pending_.push_back(event);
      return;
    }
    case SDL_TEXTINPUT: {
      // Text without a key of its own (an input method): a press that types it.
      std::uint8_t ch = sdl::Cp1252FromTypedText(e.text.text);
      if (ch == 0) return;
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.text.windowID, ignoredX, ignoredY, event.window);
      event.kind = InputEvent::Kind::KeyDown;
      event.ch = ch;
      pending_.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT: {
      SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
      if (window == nullptr) return;
      if (window == screenWindow_) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_SHOWN:
            redrawAll_ = true;
            Present();
            return;
          case SDL_WINDOWEVENT_CLOSE:
            event.kind = InputEvent::Kind::CloseRequest;
            event.window = SaverWindow();
            if (event.window != 0) pending_.push_back(event);
            return;
          default:
            return;
        }
      }
      auto dw = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.window == window; });
      if (dw == desktop_.end()) return;
      event.window = dw->hwnd;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          dw->redraw = true;
          Present();
          return;
        case SDL_WINDOWEVENT_CLOSE:
          event.kind = InputEvent::Kind::CloseRequest;
          pending_.push_back(event);
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          event.kind = InputEvent::Kind::Activate;
          event.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          pending_.push_back(event);
          return;
        default:
          return;
      }
    }
    default:
      return;
  }
}

bool SdlHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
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
      auto left = static_cast<std::int32_t>(*deadline - SDL_GetTicks());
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
    if (got != 0) {
      Translate(e);
      continue;
    }
    if (deadline && static_cast<std::int32_t>(*deadline - SDL_GetTicks()) <= 0) {
      TryGrab();
      PollForeignSize();
      if (pending_.empty()) return false;
    }
  }
}

}  // namespace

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
    foreign = sdl::ParseWindowId(id);
    if (!foreign) {
      error = std::string("XSCREENSAVER_WINDOW \"") + id + "\" is not a window id (hexadecimal 0x... or decimal)";
      return nullptr;
    }
  }
  auto host = std::make_unique<SdlHost>();
  if (!host->Start(foreign, error)) return nullptr;
  return host;
}

}  // namespace platform
