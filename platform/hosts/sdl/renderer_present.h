// Presenting through SDL's renderer, for the video drivers on which SDL has
// no software framebuffer (Wayland): a window surface made with framebuffer
// acceleration off is never shown there. The saver's full-screen window gets
// a streaming texture that takes only the changed rectangles; the desktop
// windows of set-up mode keep their window surfaces, which SDL then backs
// with a texture of its own.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/base/surface.h"

namespace platform::sdl {

// Whether SDL's current video driver needs the renderer to show anything.
bool DriverNeedsRenderer();

// Called once SDL's video has started: lets SDL back window surfaces with
// its renderer where the driver needs that.
void PrepareWindowSurfaces();

class RendererScreen {
 public:
  RendererScreen() = default;
  RendererScreen(const RendererScreen&) = delete;
  RendererScreen& operator=(const RendererScreen&) = delete;
  ~RendererScreen() { Close(); }

  // A renderer for `window` and a texture of the picture's size; false (with
  // SDL_GetError set) when SDL has neither.
  bool Open(SDL_Window* window, int width, int height);
  void Close();
  bool IsOpen() const { return renderer_ != nullptr; }

  // Takes the pixels of `area` of the picture (0x00RRGGBB rows, `pitch`
  // bytes apart) into the texture.
  void Update(const Rect& area, const std::uint32_t* pixels, int pitch);
  // Shows the texture, scaled to the window if the desktop sized it otherwise.
  void Show();

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::sdl
