// Presenting the layer's windows: composed into the saver's full-screen (or
// daemon's) window, or one desktop window each (sdl_desktop.cpp). Only
// changed rectangles are sent.
#include "platform/hosts/sdl/sdl_host.h"

#include "platform/hosts/common/compose.h"
#include "platform/hosts/sdl/sdl_pixels.h"

namespace platform::sdl {

// Goes by the list of the last Present; the last match wins, even a hidden one, and 0 means none.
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
  // A call made while another runs returns at once, as it would refill `tops_` under the outer
  // one.
  if (view_ == nullptr || presenting_ || foreignGone_) return;
  presenting_ = true;
  tops_.clear();
  view_->TopLevels(tops_);
  if (FullScreenWanted()) {
    // Full-screen and desktop windows exclude each other, so each branch closes the other's first.
    desktop_.Close();
    PresentFullScreen();
  } else {
    CloseScreenWindow();
    desktop_.Present(tops_, pending_);
  }
  presenting_ = false;
}

void SdlHost::PresentFullScreen() {
  if (!EnsureScreenWindow()) return;
  // SDL does not allow a window surface and a renderer on the same window, so the surface is asked
  // for only without one.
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
    // The window may be smaller than the composed screen, and SDL must be given only rectangles
    // inside it.
    Rect shown = Intersect(r, Rect{0, 0, target->w, target->h});
    if (!shown.empty()) update.push_back(ToSdl(shown));
  }
  if (!update.empty()) SDL_UpdateWindowSurfaceRects(screenWindow_, update.data(), static_cast<int>(update.size()));
}

void SdlHost::PresentRendered(const std::vector<Rect>& damage) {
  for (const auto& r : damage) {
    // One scratch buffer serves each rectangle in turn, its rows packed: 200 pixels wide makes 800
    // bytes a row. The frame is shown once, after the last update.
    hosts::ComposeArea(tops_, r, renderScratch_);
    rendered_.Update(r, renderScratch_.data(), r.width() * 4);
  }
  rendered_.Show();
}

}  // namespace platform::sdl
