// Set-up mode on the desktop: one ordinary desktop window per top-level of
// the layer, showing its client area (the desktop draws the title bar with
// the caption), titled with the caption, a dialog modal to its owner
// (transient for it), stacked as the layer stacks them, and scaled by a
// whole factor on a high-density display. The layer keeps its own sizes:
// the scale is the host's alone, applied to what is shown and taken back
// from the pointer.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/x11_desktop.h"

namespace platform::sdl {

namespace {

// Where a desktop window stands and what it shows: the client area only,
// as a rectangle of the surface.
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

// `area` of `src` into `dst` at ((area.left + dx) * scale, (area.top + dy) *
// scale), each pixel a square of scale × scale.
void CopyScaled(const Surface& src, Rect area, SDL_Surface* dst, int dx, int dy, int scale) {
  if (scale == 1) {
    CopyToSdl(src, area, dst, dx, dy);
    return;
  }
  area = Intersect(area, src.bounds());
  area = Intersect(area, Offset(Rect{0, 0, dst->w / scale, dst->h / scale}, -dx, -dy));
  if (area.empty()) return;
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(area.width() * scale));
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* in = src.row(y) + area.left;
    for (int x = 0; x < area.width(); ++x)
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x * scale), scale, in[x]);
    for (int k = 0; k < scale; ++k) {
      auto* out = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>((y + dy) * scale + k) * dst->pitch +
                  static_cast<std::ptrdiff_t>((area.left + dx) * scale) * dst->format->BytesPerPixel;
      SDL_ConvertPixels(area.width() * scale, 1, SDL_PIXELFORMAT_RGB888, row.data(), area.width() * scale * 4,
                        dst->format->format, out, dst->pitch);
    }
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}

SDL_Rect Scaled(const Rect& r, int scale) {
  return {r.left * scale, r.top * scale, r.width() * scale, r.height() * scale};
}

int DisplayIndexAt(int x, int y) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    SDL_Point point{x, y};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) return i;
  }
  return 0;
}

}  // namespace

int SdlHost::DesktopScale() {
  if (desktopScale_ != 0) return desktopScale_;
  if (requestedScale_) return desktopScale_ = *requestedScale_;
  // Only on X11 is the scale ours to choose: a Wayland compositor scales
  // the windows of a program that does not draw for dense outputs itself.
  // There the desktop's own setting counts first; SDL knows only what the
  // monitors report, and often nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return desktopScale_ = 1;
  float dpi = X11DisplayDpi();
  if (!(dpi > 0.0f) && SDL_GetDisplayDPI(DisplayIndexAt(display_.x, display_.y), nullptr, &dpi, nullptr) != 0) dpi = 0.0f;
  return desktopScale_ = hosts::DesktopScaleForDpi(dpi);
}

// The layer's place for the window, scaled, kept on the display: a window
// the layer puts at the right of its screen stays at the right of the display.
SDL_Rect SdlHost::DesktopRect(const Placement& p) {
  const int scale = DesktopScale();
  const int width = p.width * scale;
  const int height = p.height * scale;
  const int x = std::clamp(p.x * scale, 0, std::max(0, display_.w - width));
  const int y = std::clamp(p.y * scale, 0, std::max(0, display_.h - height));
  return {display_.x + x, display_.y + y, width, height};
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
      const SDL_Rect r = DesktopRect(fresh.placed);
      if (top.popupMenu && spareVideoPopup_ != nullptr) {
        // The pop-up of before, placed anew.
        fresh.window = spareVideoPopup_;
        spareVideoPopup_ = nullptr;
        SDL_SetWindowPosition(fresh.window, r.x, r.y);
        SDL_SetWindowSize(fresh.window, r.w, r.h);
      } else {
        // A pop-up is left alone by the desktop (no frame, no focus), as a menu is.
        const Uint32 kind = top.popupMenu ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR : 0;
        fresh.window = SDL_CreateWindow(fresh.title.c_str(), r.x, r.y, r.w, r.h, SDL_WINDOW_HIDDEN | kind);
      }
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
      // A pop-up's window is hidden and kept for the next one: menus and
      // lists come and go quickly, and X events may still be on their way
      // to a window that was just destroyed.
      if (it->popup && spareVideoPopup_ == nullptr) {
        SDL_HideWindow(it->window);
        spareVideoPopup_ = it->window;
      } else {
        SDL_DestroyWindow(it->window);
      }
      it = desktop_.erase(it);
    } else {
      ++it;
    }
  }
  KeepDesktopStacking();
}

void SdlHost::PresentDesktopWindow(DesktopWindow& dw, const TopLevelView& top) {
  const int scale = DesktopScale();
  Placement p = DesktopPlacementOf(top);
  const Rect area = DesktopArea(top);
  if (dw.title != top.title) {
    dw.title = std::string(top.title);
    SDL_SetWindowTitle(dw.window, dw.title.c_str());
  }
  const SDL_Rect r = DesktopRect(p);
  if (p.width != dw.placed.width || p.height != dw.placed.height) {
    SDL_SetWindowSize(dw.window, r.w, r.h);
    dw.redraw = true;
  }
  if (p.x != dw.placed.x || p.y != dw.placed.y) SDL_SetWindowPosition(dw.window, r.x, r.y);
  dw.placed = p;
  if (top.owner != dw.owner && !top.popupMenu) {
    // Dialogs stay above the window that owns them; an owner not shown yet
    // is looked for again next time.
    auto owner = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.owner; });
    if (owner != desktop_.end() && owner->window != nullptr) {
      SDL_SetWindowModalFor(dw.window, owner->window);
      dw.owner = top.owner;
    } else if (top.owner == 0) {
      dw.owner = 0;
    }
  }
  if (!dw.shown) {
    SDL_ShowWindow(dw.window);
    dw.shown = true;
    dw.redraw = true;
  }
  SDL_Surface* target = SDL_GetWindowSurface(dw.window);
  if (target == nullptr) return;
  if (target->w != r.w || target->h != r.h) dw.redraw = true;
  std::vector<Rect> rects = TakeDirty(top.surface);
  if (dw.redraw) rects.assign(1, area);
  dw.redraw = false;
  std::vector<SDL_Rect> update;
  for (const auto& changed : rects) {
    // Surface coordinates to the window's, whose origin is the client area's.
    Rect shown = Intersect(Offset(Intersect(changed, area), -area.left, -area.top),
                           Rect{0, 0, std::min(target->w / scale, p.width), std::min(target->h / scale, p.height)});
    if (shown.empty()) continue;
    CopyScaled(*top.surface, Offset(shown, area.left, area.top), target, -area.left, -area.top, scale);
    update.push_back(Scaled(shown, scale));
  }
  if (!update.empty()) SDL_UpdateWindowSurfaceRects(dw.window, update.data(), static_cast<int>(update.size()));
}

// The layer's z-order of the shown windows, bottom first, reaches the
// desktop whenever it changes: a dialog brought forward in the layer comes
// forward on the desktop.
void SdlHost::KeepDesktopStacking() {
  std::vector<HWND> order;
  std::vector<SDL_Window*> windows;
  for (const auto& top : tops_) {
    auto dw = std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.hwnd; });
    if (dw == desktop_.end() || !dw->shown) continue;
    order.push_back(dw->hwnd);
    windows.push_back(dw->window);
  }
  if (order == desktopStacking_) return;
  // A window that only went away changes nothing of the others' order.
  std::vector<HWND> kept;
  for (HWND h : desktopStacking_)
    if (std::find(order.begin(), order.end(), h) != order.end()) kept.push_back(h);
  const bool onlyRemoved = kept == order;
  desktopStacking_ = order;
  if (!onlyRemoved) RaiseInOrder(windows);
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
  desktopStacking_.clear();
  if (spareVideoPopup_ != nullptr) SDL_DestroyWindow(spareVideoPopup_);
  spareVideoPopup_ = nullptr;
}

}  // namespace platform::sdl
