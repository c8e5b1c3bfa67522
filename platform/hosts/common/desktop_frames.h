// What a desktop window shows of one of the layer's top-levels. Where the
// desktop draws title bars (an X11 window manager, a Wayland compositor
// that decorates through xdg-decoration) the window shows the client area
// and the desktop frames it with a title bar of its own. Where nobody would
// (a compositor without server-side decorations) the window shows the whole
// of the layer's window: its frame, its caption and its system-menu box,
// which work as they do on the layer's own screen, and a drag on the
// caption moves the window.
#pragma once

#include "platform/base/host.h"
#include "platform/hosts/common/damage.h"

namespace platform::hosts {

enum class Frames {
  Desktop,  // the desktop draws the title bar around the client area
  Layer,    // the layer's own frame and caption are shown
};

// The rectangle of `top`'s surface that its desktop window shows.
Rect ShownArea(const TopLevelView& top, Frames frames);
// Where that rectangle stands on the layer's screen, and its size.
Placement ShownPlacement(const TopLevelView& top, Frames frames);
// Where in the desktop window (the layer's pixels, from its top left) a
// press starts a move of the window: the caption less its system-menu box
// with the layer's frames, nowhere otherwise.
Rect DragArea(const TopLevelView& top, Frames frames);

}  // namespace platform::hosts
