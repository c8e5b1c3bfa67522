// Presenting the layer's windows: composed into the saver's full-screen (or
// daemon's) window, or one desktop window each. Only changed rectangles are
// sent to the X server.
#include "platform/hosts/sdl/sdl_host.h"

#include "platform/hosts/sdl/compose_scratch.h"

namespace platform::sdl {

namespace {

// The layer hands its surfaces out read-only, yet presenting them is what
// takes their changed rectangles; the surfaces themselves are not const.
std::vector<Rect> TakeDirty(const Surface* surface) {
  return surface == nullptr ? std::vector<Rect>{} : const_cast<Surface*>(surface)->TakeDirty();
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

}  // namespace

// Fewer, larger updates cost less than many tiny ones.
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

Placement PlacementOf(const TopLevelView& top) {
  Placement p{top.hwnd, top.surface, top.x, top.y, 0, 0, top.visible && top.surface != nullptr};
  if (top.surface != nullptr) {
    p.width = top.surface->width();
    p.height = top.surface->height();
  }
  return p;
}

// Where a desktop window stands and what it shows: the client area only
// (the desktop draws the title bar), as a rectangle of the surface.
Rect DesktopArea(const TopLevelView& top) {
  if (top.surface == nullptr) return {};
  Rect area = top.client.empty() ? top.surface->bounds() : Intersect(top.client, top.surface->bounds());
  return area.empty() ? top.surface->bounds() : area;
}

Placement DesktopPlacementOf(const TopLevelView& top) {
  Placement p = PlacementOf(top);
  const Rect area = DesktopArea(top);
  p.x = top.x + area.left;
  p.y = top.y + area.top;
  p.width = area.width();
  p.height = area.height();
  return p;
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

void SdlHost::Present() {
  if (view_ == nullptr || presenting_ || foreignGone_) return;
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (FullScreenWanted()) {
    CloseDesktopWindows();
    if (x11_) {
      PresentX11Saver();
    } else {
      PresentFullScreen();
    }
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
  SDL_Surface* target = rendered_.IsOpen() ? nullptr : SDL_GetWindowSurface(screenWindow_);
  if (target == nullptr && !rendered_.IsOpen()) return;
  std::vector<Rect> damage;
  CollectDamage(damage);
  if (redrawAll_) damage.assign(1, screen_.bounds());
  redrawAll_ = false;
  for (auto& r : damage) r = Intersect(r, screen_.bounds());
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  if (damage.empty()) return;
  MergeDamage(damage);
  if (rendered_.IsOpen()) {
    PresentRendered(damage);
    return;
  }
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

void SdlHost::PresentRendered(const std::vector<Rect>& damage) {
  for (const auto& r : damage) {
    ComposeArea(tops_, r, renderScratch_);
    rendered_.Update(r, renderScratch_.data(), r.width() * 4);
  }
  rendered_.Show();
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
      if (!EnsureSdlVideo()) continue;
      DesktopWindow fresh;
      fresh.hwnd = top.hwnd;
      fresh.title = std::string(top.title);
      fresh.placed = DesktopPlacementOf(top);
      // A pop-up is left alone by the desktop (no frame, no focus), as a menu is.
      const Uint32 kind = top.popupMenu ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR : 0;
      fresh.window = SDL_CreateWindow(fresh.title.c_str(), display_.x + fresh.placed.x, display_.y + fresh.placed.y,
                                      fresh.placed.width, fresh.placed.height, SDL_WINDOW_HIDDEN | kind);
      if (fresh.window == nullptr) continue;
      fresh.popup = top.popupMenu;
      fresh.popupOwner = top.owner;
      desktop_.push_back(std::move(fresh));
      dw = desktop_.end() - 1;
    }
    PresentDesktopWindow(*dw, top);
  }
  for (auto it = desktop_.begin(); it != desktop_.end();) {
    bool gone = std::none_of(tops_.begin(), tops_.end(), [&](const TopLevelView& t) { return t.hwnd == it->hwnd; });
    if (gone) {
      // The desktop's focus goes back to the window that opened the pop-up.
      if (it->popup) RefocusOwner(*it);
      SDL_DestroyWindow(it->window);
      it = desktop_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlHost::PresentDesktopWindow(DesktopWindow& dw, const TopLevelView& top) {
  Placement p = DesktopPlacementOf(top);
  const Rect area = DesktopArea(top);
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
  if (top.owner != dw.owner && !top.popupMenu) {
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
  if (dw.redraw) rects.assign(1, area);
  dw.redraw = false;
  std::vector<SDL_Rect> update;
  for (const auto& r : rects) {
    // Surface coordinates to the window's, whose origin is the client area's.
    Rect shown = Intersect(Offset(Intersect(r, area), -area.left, -area.top),
                           Rect{0, 0, std::min(target->w, p.width), std::min(target->h, p.height)});
    if (shown.empty()) continue;
    CopyToSdl(*top.surface, Offset(shown, area.left, area.top), target, -area.left, -area.top);
    update.push_back(ToSdl(shown));
  }
  if (!update.empty()) SDL_UpdateWindowSurfaceRects(dw.window, update.data(), static_cast<int>(update.size()));
}

bool SdlHost::PopupShown() const {
  return std::any_of(desktop_.begin(), desktop_.end(), [](const DesktopWindow& d) { return d.popup && d.shown; });
}

void SdlHost::RefocusOwner(const DesktopWindow& popup) {
  if (!popup.shown) return;
  auto owner = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == popup.popupOwner; });
  if (owner != desktop_.end() && owner->shown) SDL_SetWindowInputFocus(owner->window);
}

void SdlHost::CloseDesktopWindows() {
  for (auto& dw : desktop_) SDL_DestroyWindow(dw.window);
  desktop_.clear();
}

}  // namespace platform::sdl
