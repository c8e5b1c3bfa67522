// The layer's pixels into SDL's surfaces.
#pragma once

#include <SDL.h>

#include "platform/base/surface.h"

namespace platform::sdl {

// Copies `area` of `src` to (`area.left` + dx, `area.top` + dy) of `dst`,
// converting to whatever pixel format the desktop gave the window.
void CopyToSdl(const Surface& src, Rect area, SDL_Surface* dst, int dx, int dy);
SDL_Rect ToSdl(const Rect& r);

}  // namespace platform::sdl
