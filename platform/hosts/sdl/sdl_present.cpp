// Presenting the layer's windows: composed into the saver's full-screen (or
// daemon's) window, or one desktop window each. Only changed rectangles are
// sent to the X server.
#include "platform/hosts/sdl/sdl_host.h"

#include "platform/hosts/common/compose.h"

namespace platform::sdl {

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

void SdlHost::PresentFullScreen() {
  if (!EnsureScreenWindow()) return;
  SDL_Surface* target = rendered_.IsOpen() ? nullptr : SDL_GetWindowSurface(screenWindow_);
  if (target == nullptr && !rendered_.IsOpen()) return;
  std::vector<Rect> damage;
  damage_.CollectDamage(tops_, damage);
  if (damage_.TakeRedrawAll()) damage.assign(1, screen_.bounds());
  for (auto& r : damage) r = Intersect(r, screen_.bounds());
  std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  if (damage.empty()) return;
  hosts::MergeDamage(damage);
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
    hosts::ComposeArea(tops_, r, renderScratch_);
    rendered_.Update(r, renderScratch_.data(), r.width() * 4);
  }
  rendered_.Show();
}

}  // namespace platform::sdl
