#include "platform/hosts/sdl/renderer_present.h"

#include <string_view>

namespace platform::sdl {

bool DriverNeedsRenderer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "wayland";
}

void PrepareWindowSurfaces() {
  if (DriverNeedsRenderer()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
}

bool RendererScreen::Open(SDL_Window* window, int width, int height) {
  Close();
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) return false;
  // SDL's software renderer draws into the window surface, which is what
  // cannot be shown here: without GL there is no way to show anything.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    Close();
    SDL_SetError("SDL has no renderer for this display but its software one (is GL missing?)");
    return false;
  }
  // The layer's pixels as they are: no conversion on the way.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) {
    Close();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void RendererScreen::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

void RendererScreen::Update(const Rect& area, const std::uint32_t* pixels, int pitch) {
  Rect shown = Intersect(area, Rect{0, 0, width_, height_});
  if (texture_ == nullptr || shown.empty()) return;
  pixels += static_cast<std::ptrdiff_t>(shown.top - area.top) * (pitch / 4) + (shown.left - area.left);
  SDL_Rect r{shown.left, shown.top, shown.width(), shown.height()};
  SDL_UpdateTexture(texture_, &r, pixels, pitch);
}

void RendererScreen::Show() {
  if (renderer_ == nullptr) return;
  // The renderer's back buffer holds nothing from the last frame: the whole
  // texture goes into every one.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
