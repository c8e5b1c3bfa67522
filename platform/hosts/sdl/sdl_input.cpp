// SDL's events: those of the saver's full-screen window here, every other
// one (the input on it included) as the desktop windows' part reads it.
#include "platform/hosts/sdl/sdl_host.h"

namespace platform::sdl {

void SdlHost::Translate(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && screenWindow_ != nullptr &&
      SDL_GetWindowFromID(e.window.windowID) == screenWindow_) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_SHOWN:
        damage_.RedrawAll();
        Present();
        return;
      case SDL_WINDOWEVENT_CLOSE: {
        InputEvent event;
        event.kind = InputEvent::Kind::CloseRequest;
        event.window = SaverWindow();
        if (event.window != 0) pending_.push_back(event);
        return;
      }
      default: return;
    }
  }
  desktop_.Translate(e, pending_);
}

}  // namespace platform::sdl
