// Presenting the layer's windows: composed into the saver's full-screen (or
// daemon's) window, or one desktop window each. Only changed rectangles are
// sent to the X server.
#include "platform/hosts/sdl/sdl_host.h"

#include "platform/hosts/sdl/compose_scratch.h"

namespace platform::sdl {

// The layer hands its surfaces out read-only, yet presenting them is what
// takes their changed rectangles; the surfaces themselves are not const.
std::vector<Rect> TakeDirty(const Surface* surface) {
  return surface == nullptr ? std::vector<Rect>{} : const_cast<Surface*>(surface)->TakeDirty();
}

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
  std::vector<Placement>& now = placing_;
  now.clear();
  for (const auto& top : tops_) now.push_back(PlacementOf(top));
  // A change of stacking order can reveal anything: redraw all.
  bool sameOrder = now.size() == placed_.size() &&
                   std::equal(now.begin(), now.end(), placed_.begin(),
                              [](const Placement& a, const Placement& b) { return a.hwnd == b.hwnd; });
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Placement& p = now[i];
    auto old = std::find_if(placed_.begin(), placed_.end(), [&](const Placement& o) { return o.hwnd == p.hwnd; });
    std::vector<Rect>& dirty = dirtyScratch_;
    dirty.clear();
    if (p.surface != nullptr) const_cast<Surface*>(p.surface)->TakeDirty(dirty);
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
  placed_.swap(now);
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

}  // namespace platform::sdl
