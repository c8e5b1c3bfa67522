// SDL's events as the layer's input: pointer in screen coordinates, keys as
// virtual keys with the Windows-1252 character they type, window requests.
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/common/typed_text.h"
#include "platform/hosts/sdl/sdl_keys.h"

namespace platform::sdl {

bool SdlHost::ToScreen(Uint32 windowId, int& x, int& y, HWND& hwnd) const {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window != nullptr && window == screenWindow_) {
    hwnd = 0;
    return true;
  }
  for (const auto& dw : desktop_) {
    if (dw.window == window) {
      // A scaled desktop window's pixels back to the layer's.
      const int scale = std::max(1, desktopScale_);
      x = dw.placed.x + x / scale;
      y = dw.placed.y + y / scale;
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
      if (ToScreen(e.motion.windowID, x, y, hwnd)) pointer_.Reported(x, y, hwnd, TickCount(), pending_);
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
      pointer_.Move(x, y, event.window, pending_);
      event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      event.x = x;
      event.y = y;
      pending_.push_back(event);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) return;
      int x = pointer_.x();
      int y = pointer_.y();
      if (!pointer_.known() || SDL_GetWindowFromID(e.wheel.windowID) == nullptr) return;
      event.kind = InputEvent::Kind::Wheel;
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      event.wheelDelta = 120 * notches;
      event.x = x;
      event.y = y;
      int ignoredX = 0;
      int ignoredY = 0;
      ToScreen(e.wheel.windowID, ignoredX, ignoredY, event.window);
      pending_.push_back(event);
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
        pending_.push_back(event);
        return;
      }
      event.kind = InputEvent::Kind::KeyDown;
      event.repeat = e.key.repeat != 0;
      // The text a press types follows it in the queue.
      SDL_Event next;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        event.ch = hosts::Cp1252FromTypedText(next.text.text);
      }
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (std::uint8_t control = hosts::ControlCharForKey(event.vk, ctrl); control != 0) event.ch = control;
      pending_.push_back(event);
      return;
    }
    case SDL_TEXTINPUT: {
      // Text without a key of its own (an input method): a press that types it.
      std::uint8_t ch = hosts::Cp1252FromTypedText(e.text.text);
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
            damage_.RedrawAll();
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
          // Showing a pop-up may hand it the desktop's focus; for the layer
          // the window that opened it stays the active one. Focus that goes
          // to another program's window still deactivates (and so closes the
          // pop-up).
          if (dw->popup) return;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && PopupShown() && SDL_GetKeyboardFocus() != nullptr) return;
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

}  // namespace platform::sdl
