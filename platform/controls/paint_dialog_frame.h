// The frame of a dialog window: the thick modal border, the caption bar
// with its bold caption text and the system-menu box at its left. The
// dialog manager paints it into the window DC and asks where the client
// area and the parts are.
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace platform::controls {

struct DialogFrameLayout {
  RECT client;     // in window coordinates
  RECT caption;    // empty without a caption
  RECT systemBox;  // empty without a system menu
  int border = 0;
};

// `window` is the whole window (normally 0,0 at its top left).
// `captionHeight` 0 asks for the default of `captionFontHeight` + 6.
DialogFrameLayout LayoutDialogFrame(const RECT& window, bool modalFrame, bool hasCaption, bool hasSystemMenu,
                                    int captionFontHeight);

enum class DialogFramePart { None, Client, Caption, SystemBox, Border };
DialogFramePart HitTestDialogFrame(const DialogFrameLayout& layout, const RECT& window, int x, int y);

// The bold caption font (the caller deletes it).
HFONT CreateCaptionFont();

// The system-menu box: a grey square with a bar across it, like a space-bar
// key, and a black line at its right.
void PaintSystemBox(HDC dc, const RECT& box);

// Paints the frame around `layout.client`; the client area is left alone.
// `captionFont` 0 uses the DC's font.
void PaintDialogFrame(HDC dc, const RECT& window, const DialogFrameLayout& layout, std::string_view caption,
                      bool active, HFONT captionFont);

}  // namespace platform::controls
