/*
 * Copies a clipped rectangle of the layer's pixels into an SDL surface, converting the format, and
 * turns the layer's rectangles into SDL's.
 */
#include "platform/hosts/sdl/sdl_pixels.h"

namespace platform::sdl {

void CopyToSdl(const Surface& src, Rect area, SDL_Surface* dst, int dx, int dy) {
  area = Intersect(area, src.bounds());
  // Clips in source coordinates: a 100 wide `dst` with dx 30 allows columns -30 to 70, so nothing
  // lands outside it.
  area = Intersect(area, Offset(Rect{0, 0, dst->w, dst->h}, -dx, -dy));
  if (area.empty()) return;
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return;
  auto* out = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(area.top + dy) * dst->pitch +
              static_cast<std::ptrdiff_t>(area.left + dx) * dst->format->BytesPerPixel;
  // Row by row: a surface's rows are apart.
  for (int y = area.top; y < area.bottom; ++y, out += dst->pitch) {
    SDL_ConvertPixels(area.width(), 1, SDL_PIXELFORMAT_RGB888, src.row(y) + area.left, area.width() * 4,
                      dst->format->format, out, dst->pitch);
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}

SDL_Rect ToSdl(const Rect& r) { return {r.left, r.top, r.width(), r.height()}; }

}  // namespace platform::sdl
