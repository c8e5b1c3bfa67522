#include "platform/hosts/sdl/sdl_desktop.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/common/desktop_frames.h"
#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/common/typed_text.h"
#include "platform/hosts/sdl/sdl_keys.h"
#include "platform/hosts/sdl/sdl_on_x11.h"
#include "platform/hosts/sdl/sdl_pixels.h"
#include "platform/hosts/sdl/sdl_video.h"
#include "platform/hosts/sdl/wayland_support.h"
#include "platform/hosts/x11/x11_display.h"

namespace platform::sdl {

namespace {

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

SdlDesktop::~SdlDesktop() {
  Close();
  if (startedVideo_) StopVideo();
}

bool SdlDesktop::Running() const { return VideoRunning(); }

void SdlDesktop::ShowCursor(bool visible) {
  if (VideoRunning()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlDesktop::EnsureVideo(std::deque<InputEvent>& out) {
  if (VideoRunning()) return true;
  if (videoFailed_) return false;
  if (hooks_.beforeStart) hooks_.beforeStart();
  std::string error;
  if (!StartVideo(false, error)) {
    // No window of set-up mode can be shown: say so once and end with 1,
    // rather than run on where nobody sees it.
    std::fprintf(stderr, "strolla2: %s\n", error.c_str());
    videoFailed_ = true;
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    quit.exitCode = 1;
    out.push_back(quit);
    return false;
  }
  startedVideo_ = true;
  // The X events of presses, for their times (sdl_on_x11.h: NoteUserTime).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

int SdlDesktop::Scale() {
  if (scale_ != 0) return scale_;
  if (requestedScale_) return scale_ = *requestedScale_;
  // Only on X11 is the scale ours to choose: a Wayland compositor scales
  // the windows of a program that does not draw for dense outputs itself.
  // There the desktop's own setting counts first; SDL knows only what the
  // monitors report, and often nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return scale_ = 1;
  float dpi = x11::X11DisplayDpi();
  const Rect& display = hooks_.display;
  if (!(dpi > 0.0f) && SDL_GetDisplayDPI(DisplayIndexAt(display.left, display.top), nullptr, &dpi, nullptr) != 0) {
    dpi = 0.0f;
  }
  return scale_ = hosts::DesktopScaleForDpi(dpi);
}

// The layer's place for the window, scaled, kept on the display: a window
// the layer puts at the right of its screen stays at the right of the display.
SDL_Rect SdlDesktop::DesktopRect(const hosts::Placement& p) {
  const int scale = Scale();
  const Rect& display = hooks_.display;
  const int width = p.width * scale;
  const int height = p.height * scale;
  const int x = std::clamp(p.x * scale, 0, std::max(0, display.width() - width));
  const int y = std::clamp(p.y * scale, 0, std::max(0, display.height() - height));
  return {display.left + x, display.top + y, width, height};
}

void SdlDesktop::Present(const std::vector<TopLevelView>& tops, std::deque<InputEvent>& out) {
  for (const auto& top : tops) {
    if (top.popupMenu && PresentWaylandPopup(top)) continue;
    auto dw =
        std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.hwnd; });
    if (!top.visible || top.surface == nullptr || top.surface->width() <= 0 || top.surface->height() <= 0) {
      hosts::TakeDirty(top.surface);
      if (dw != desktop_.end() && dw->shown) {
        SDL_HideWindow(dw->window);
        dw->shown = false;
      }
      continue;
    }
    if (dw == desktop_.end()) {
      if (!EnsureVideo(out)) continue;
      DesktopWindow fresh;
      fresh.hwnd = top.hwnd;
      fresh.title = std::string(top.title);
      fresh.placed = hosts::ShownPlacement(top, frames_.value_or(hosts::Frames::Desktop));
      const SDL_Rect r = DesktopRect(fresh.placed);
      if (top.popupMenu && sparePopup_ != nullptr) {
        // The pop-up of before, placed anew.
        fresh.window = sparePopup_;
        sparePopup_ = nullptr;
        SDL_SetWindowPosition(fresh.window, r.x, r.y);
        SDL_SetWindowSize(fresh.window, r.w, r.h);
      } else {
        // A pop-up is left alone by the desktop (no frame, no focus), as a menu is.
        const Uint32 kind = top.popupMenu ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR : 0;
        fresh.window = SDL_CreateWindow(fresh.title.c_str(), r.x, r.y, r.w, r.h, SDL_WINDOW_HIDDEN | kind);
        if (fresh.window != nullptr && !top.popupMenu && Frames(fresh.window) == hosts::Frames::Layer) {
          // The layer's caption in place of the desktop's: none drawn
          // around it (by libdecor, say), and a drag on it moves the window.
          SDL_SetWindowBordered(fresh.window, SDL_FALSE);
          SDL_SetWindowHitTest(fresh.window, &SdlDesktop::HitTest, this);
        }
      }
      if (fresh.window == nullptr) continue;
      fresh.popup = top.popupMenu;
      fresh.popupOwner = top.owner;
      desktop_.push_back(std::move(fresh));
      dw = desktop_.end() - 1;
    }
    // A dialog is modal while its owner waits for it, disabled.
    auto owner = std::find_if(tops.begin(), tops.end(), [&](const TopLevelView& t) { return t.hwnd == top.owner; });
    const WindowOffer offer{top.minimizeBox, top.maximizeBox, top.sizingFrame, top.dialog,
                            top.dialog && owner != tops.end() && !owner->enabled};
    PresentWindow(*dw, top, offer);
  }
  // Pop-ups that went go before the windows they are parts of.
  for (auto it = waylandPopupPlaces_.begin(); it != waylandPopupPlaces_.end();) {
    if (std::none_of(tops.begin(), tops.end(), [&](const TopLevelView& t) { return t.hwnd == it->first; })) {
      waylandPopups_->Hide(it->first);
      it = waylandPopupPlaces_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = desktop_.begin(); it != desktop_.end();) {
    bool gone = std::none_of(tops.begin(), tops.end(), [&](const TopLevelView& t) { return t.hwnd == it->hwnd; });
    if (gone && waylandPopups_ != nullptr) {
      for (HWND popup : waylandPopups_->HideOver(it->window)) waylandPopupPlaces_.erase(popup);
    }
    if (gone) {
      // The desktop's focus goes back to the window that opened the pop-up.
      if (it->popup) RefocusOwner(*it);
      // A pop-up's window is hidden and kept for the next one: menus and
      // lists come and go quickly, and X events may still be on their way
      // to a window that was just destroyed.
      if (it->popup && sparePopup_ == nullptr) {
        SDL_HideWindow(it->window);
        sparePopup_ = it->window;
      } else {
        SDL_DestroyWindow(it->window);
      }
      it = desktop_.erase(it);
    } else {
      ++it;
    }
  }
  KeepStacking(tops);
  KeepActive(tops);
}

// On Wayland a pop-up is a subsurface of its owner's window (wayland_popups.h),
// shown whole, frame and all. False elsewhere: the pop-up is a window of its own.
bool SdlDesktop::PresentWaylandPopup(const TopLevelView& top) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "wayland") return false;
  if (waylandPopups_ == nullptr) waylandPopups_ = WaylandPopups::Start(AnyWindow());
  auto owner =
      std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.owner; });
  const bool shown = top.visible && top.surface != nullptr && top.surface->width() > 0 && top.surface->height() > 0;
  if (waylandPopups_ == nullptr || !shown || owner == desktop_.end() || !owner->shown) {
    // Nowhere to show it (SDL's own pop-up would end the connection).
    hosts::TakeDirty(top.surface);
    if (waylandPopups_ != nullptr) waylandPopups_->Hide(top.hwnd);
    waylandPopupPlaces_.erase(top.hwnd);
    return true;
  }
  const int scale = Scale();
  const hosts::Placement placed = hosts::ShownPlacement(top, hosts::Frames::Layer);
  const bool redraw = !hosts::TakeDirty(top.surface).empty() || !waylandPopupPlaces_.contains(top.hwnd);
  waylandPopups_->Show(top.hwnd, owner->window, (placed.x - owner->placed.x) * scale,
                       (placed.y - owner->placed.y) * scale, *top.surface, hosts::ShownArea(top, hosts::Frames::Layer),
                       scale, redraw);
  waylandPopupPlaces_[top.hwnd] = placed;
  return true;
}

// The pointer over the Wayland pop-ups, as over any window of the layer.
void SdlDesktop::TakePopupPointer(std::deque<InputEvent>& out) {
  if (waylandPopups_ == nullptr) return;
  std::vector<PopupPointer> seen;
  waylandPopups_->TakePointer(seen);
  hosts::PointerTrack& pointer = hooks_.pointer != nullptr ? *hooks_.pointer : ownPointer_;
  const int scale = std::max(1, scale_);
  for (const auto& p : seen) {
    auto place = waylandPopupPlaces_.find(p.hwnd);
    if (place == waylandPopupPlaces_.end()) continue;
    const int x = place->second.x + p.x / scale;
    const int y = place->second.y + p.y / scale;
    if (p.kind == PopupPointer::Kind::Motion) {
      pointer.Reported(x, y, p.hwnd, Now(), out);
      continue;
    }
    pointer.Move(x, y, p.hwnd, out);
    InputEvent event;
    event.kind = p.kind == PopupPointer::Kind::ButtonDown ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    event.button = p.button;
    event.window = p.hwnd;
    event.x = x;
    event.y = y;
    out.push_back(event);
  }
}

void SdlDesktop::PresentWindow(DesktopWindow& dw, const TopLevelView& top, const WindowOffer& offer) {
  const int scale = Scale();
  const hosts::Frames frames = frames_.value_or(hosts::Frames::Desktop);
  hosts::Placement p = hosts::ShownPlacement(top, frames);
  const Rect area = hosts::ShownArea(top, frames);
  dw.drag = hosts::DragArea(top, frames);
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
  dw.clientLeft = area.left;
  dw.clientTop = area.top;
  if (!dw.popup && (!dw.toldOffer || offer != dw.offered)) {
    OfferToWindowManager(dw.window, offer, dw.shown);
    dw.offered = offer;
    dw.toldOffer = true;
  }
  KeepOwner(dw, top);
  if (!dw.shown) {
    if (!dw.popup) InheritUserTime(dw.window);
    SDL_ShowWindow(dw.window);
    dw.shown = true;
    dw.redraw = true;
    // Wayland takes a window's parent only once it is shown.
    KeepOwner(dw, top);
  }
  SDL_Surface* target = SDL_GetWindowSurface(dw.window);
  if (target == nullptr) return;
  if (target->w != r.w || target->h != r.h) dw.redraw = true;
  std::vector<Rect> rects = hosts::TakeDirty(top.surface);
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

// Dialogs stay above the window that owns them; an owner not shown yet, or
// a window the desktop will not yet give a parent, is tried again next time.
void SdlDesktop::KeepOwner(DesktopWindow& dw, const TopLevelView& top) {
  if (top.owner == dw.owner || top.popupMenu) return;
  if (top.owner == 0) {
    dw.owner = 0;
    return;
  }
  auto owner =
      std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.owner; });
  if (owner != desktop_.end() && owner->window != nullptr && SDL_SetWindowModalFor(dw.window, owner->window) == 0) {
    dw.owner = top.owner;
  }
}

hosts::Frames SdlDesktop::Frames(SDL_Window* window) {
  if (frames_) return *frames_;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool wayland = driver != nullptr && std::string_view(driver) == "wayland";
  frames_ = wayland && !CompositorDecorates(window) ? hosts::Frames::Layer : hosts::Frames::Desktop;
  return *frames_;
}

SDL_HitTestResult SdlDesktop::HitTest(SDL_Window* window, const SDL_Point* point, void* desktop) {
  const auto* self = static_cast<const SdlDesktop*>(desktop);
  const int scale = std::max(1, self->scale_);
  for (const auto& dw : self->desktop_) {
    if (dw.window != window) continue;
    return dw.drag.contains(point->x / scale, point->y / scale) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
  }
  return SDL_HITTEST_NORMAL;
}

// The layer's z-order of the shown windows, bottom first, reaches the
// desktop whenever it changes: a dialog brought forward in the layer comes
// forward on the desktop.
void SdlDesktop::KeepStacking(const std::vector<TopLevelView>& tops) {
  std::vector<HWND> order;
  std::vector<SDL_Window*> windows;
  for (const auto& top : tops) {
    auto dw =
        std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == top.hwnd; });
    if (dw == desktop_.end() || !dw->shown) continue;
    order.push_back(dw->hwnd);
    windows.push_back(dw->window);
  }
  if (order == stacking_) return;
  // A window that only went away changes nothing of the others' order.
  std::vector<HWND> kept;
  for (HWND h : stacking_)
    if (std::find(order.begin(), order.end(), h) != order.end()) kept.push_back(h);
  const bool onlyRemoved = kept == order;
  stacking_ = order;
  if (!onlyRemoved) RaiseInOrder(windows);
}

// The layer's active window is the desktop's too: a dialog that opens gets
// the focus, and so does the modal dialog of a disabled owner the user
// clicked (the layer activates the dialog instead). Asked once for each
// change of either, so that a window manager that says no is not pestered.
void SdlDesktop::KeepActive(const std::vector<TopLevelView>& tops) {
  auto active = std::find_if(tops.begin(), tops.end(), [](const TopLevelView& t) { return t.active; });
  if (active == tops.end() || active->hwnd == focus_) return;
  const std::pair<HWND, HWND> ask{active->hwnd, focus_};
  if (ask == asked_) return;
  auto dw =
      std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == active->hwnd; });
  if (dw == desktop_.end() || !dw->shown || dw->popup) return;
  auto current =
      std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.hwnd == focus_; });
  auto focused = std::find_if(tops.begin(), tops.end(), [&](const TopLevelView& t) { return t.hwnd == focus_; });
  AskToActivate(dw->window, current != desktop_.end() ? current->window : nullptr,
                focused != tops.end() && !focused->enabled);
  asked_ = ask;
}

bool SdlDesktop::PopupShown() const {
  return !waylandPopupPlaces_.empty() ||
         std::any_of(desktop_.begin(), desktop_.end(), [](const DesktopWindow& d) { return d.popup && d.shown; });
}

void SdlDesktop::RefocusOwner(const DesktopWindow& popup) {
  if (!popup.shown) return;
  auto owner = std::find_if(desktop_.begin(), desktop_.end(),
                            [&](const DesktopWindow& d) { return d.hwnd == popup.popupOwner; });
  if (owner != desktop_.end() && owner->shown) SDL_SetWindowInputFocus(owner->window);
}

void SdlDesktop::Close() {
  // The pop-ups first: they are parts of their owners' windows.
  waylandPopups_.reset();
  waylandPopupPlaces_.clear();
  for (auto& dw : desktop_) SDL_DestroyWindow(dw.window);
  desktop_.clear();
  stacking_.clear();
  if (sparePopup_ != nullptr) SDL_DestroyWindow(sparePopup_);
  sparePopup_ = nullptr;
}

bool SdlDesktop::ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window != nullptr && window == screenWindow_) {
    hwnd = 0;
    return true;
  }
  for (const auto& dw : desktop_) {
    if (dw.window == window) {
      // A scaled desktop window's pixels back to the layer's.
      const int scale = std::max(1, scale_);
      x = dw.placed.x + x / scale;
      y = dw.placed.y + y / scale;
      hwnd = dw.hwnd;
      return true;
    }
  }
  return false;
}

void SdlDesktop::Translate(const SDL_Event& e, std::deque<InputEvent>& out) {
  hosts::PointerTrack& pointer = hooks_.pointer != nullptr ? *hooks_.pointer : ownPointer_;
  InputEvent event;
  switch (e.type) {
    case SDL_QUIT:
      event.kind = InputEvent::Kind::Quit;
      event.exitCode = 0;
      out.push_back(event);
      return;
    case SDL_MOUSEMOTION: {
      int x = e.motion.x;
      int y = e.motion.y;
      HWND hwnd = 0;
      if (ToScreen(e.motion.windowID, x, y, hwnd)) pointer.Reported(x, y, hwnd, Now(), out);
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
      pointer.Move(x, y, event.window, out);
      event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      event.x = x;
      event.y = y;
      out.push_back(event);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) return;
      int x = pointer.x();
      int y = pointer.y();
      if (!pointer.known() || SDL_GetWindowFromID(e.wheel.windowID) == nullptr) return;
      event.kind = InputEvent::Kind::Wheel;
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      event.wheelDelta = 120 * notches;
      event.x = x;
      event.y = y;
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.wheel.windowID, ignoredX, ignoredY, event.window);
      out.push_back(event);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.key.windowID, ignoredX, ignoredY, event.window);
      event.vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (e.type == SDL_KEYUP) {
        event.kind = InputEvent::Kind::KeyUp;
        out.push_back(event);
        return;
      }
      event.kind = InputEvent::Kind::KeyDown;
      event.repeat = e.key.repeat != 0;
      // The text a press types follows it in the queue.
      SDL_Event next;
      std::u32string typed;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        typed = hosts::CharactersOfTypedText(next.text.text);
      }
      const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      for (const InputEvent& press : hosts::TypedPresses(event, typed, ctrl)) out.push_back(press);
      return;
    }
    case SDL_TEXTINPUT: {
      // Text without a key of its own (an input method's commit): a press
      // of no key for each of its characters.
      const std::u32string typed = hosts::CharactersOfTypedText(e.text.text);
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.text.windowID, ignoredX, ignoredY, event.window);
      event.kind = InputEvent::Kind::KeyDown;
      for (char32_t c : typed) {
        event.ch = c;
        out.push_back(event);
      }
      return;
    }
    case SDL_SYSWMEVENT: NoteUserTime(e.syswm.msg); return;
    case SDL_WINDOWEVENT: {
      SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
      if (window == nullptr) return;
      auto dw =
          std::find_if(desktop_.begin(), desktop_.end(), [&](const DesktopWindow& d) { return d.window == window; });
      if (dw == desktop_.end()) return;
      event.window = dw->hwnd;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          dw->redraw = true;
          if (hooks_.repaint) hooks_.repaint();
          return;
        case SDL_WINDOWEVENT_CLOSE:
          event.kind = InputEvent::Kind::CloseRequest;
          out.push_back(event);
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // A window manager that keeps these for every window (openbox
          // does): a window without the box comes back as it was, so that no
          // dialog is left out of sight while its owner waits for it.
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ? !dw->offered.minimizeBox : !dw->offered.maximizeBox) {
            SDL_RestoreWindow(window);
          }
          return;
        case SDL_WINDOWEVENT_MOVED: {
          // The user (or the window manager) moved it: the layer's window is
          // where the desktop shows it, so that what opens beside it opens there.
          if (dw->popup) return;
          const int scale = std::max(1, scale_);
          const int x = (e.window.data1 - hooks_.display.left) / scale;
          const int y = (e.window.data2 - hooks_.display.top) / scale;
          if (x == dw->placed.x && y == dw->placed.y) return;
          dw->placed.x = x;
          dw->placed.y = y;
          event.kind = InputEvent::Kind::Moved;
          event.x = x - dw->clientLeft;
          event.y = y - dw->clientTop;
          out.push_back(event);
          return;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Showing a pop-up may hand it the desktop's focus; for the layer
          // the window that opened it stays the active one. Focus that goes
          // to another program's window still deactivates (and so closes the
          // pop-up).
          if (dw->popup) return;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && PopupShown() && SDL_GetKeyboardFocus() != nullptr) return;
          // A click on a Wayland pop-up gives it the keyboard on some
          // compositors (weston): the owner it is part of stays active.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && WaylandPopupsUp()) return;
          // Each move of the desktop's focus may call for asking again.
          asked_ = {};
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focus_ = dw->hwnd;
          } else if (focus_ == dw->hwnd) {
            focus_ = 0;
          }
          event.kind = InputEvent::Kind::Activate;
          event.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          out.push_back(event);
          return;
        default: return;
      }
    }
    default: return;
  }
}

bool SdlDesktop::Wait(std::deque<InputEvent>& out, int timeoutMs) {
  if (!VideoRunning()) return false;
  // While a Wayland pop-up is up the wait is cut into short ones that look
  // at the pointer over it in between.
  constexpr int kPopupSlice = kPopupWaitMs;
  const std::uint32_t start = SDL_GetTicks();
  const std::size_t before = out.size();
  for (;;) {
    const bool popups = !waylandPopupPlaces_.empty();
    int slice = timeoutMs;
    if (popups && timeoutMs != 0) {
      const int left = timeoutMs < 0 ? kPopupSlice : timeoutMs - static_cast<int>(SDL_GetTicks() - start);
      slice = std::clamp(left, 0, kPopupSlice);
    }
    SDL_Event e;
    const int got = slice == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, slice);
    // A compositor that went away shows as a quit; it is no reason to end well.
    EndIfWaylandLost(AnyWindow());
    if (got != 0) {
      Translate(e, out);
      while (SDL_PollEvent(&e) != 0) Translate(e, out);
    }
    TakePopupPointer(out);
    if (got != 0 || out.size() != before) return true;
    if (!popups || slice == 0 || (timeoutMs >= 0 && static_cast<int>(SDL_GetTicks() - start) >= timeoutMs)) {
      return false;
    }
  }
}

}  // namespace platform::sdl
