// The body of a message box: which buttons a MB_ style asks for, which of
// them is the default, which icon it shows, and where icon, text and
// buttons go for a given text and font. The message box window itself is
// the dialog manager's; it only places controls at these rectangles.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::controls {

struct MessageBoxButton {
  int id;               // IDOK, IDCANCEL, ...
  const char* caption;  // with its '&' mnemonic
};

std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// Index into MessageBoxButtons(type) of the default button; a default
// beyond the last button falls back to the first.
int MessageBoxDefaultIndex(UINT type);
// The number of the system icon (kIconHand ...) that the style asks for,
// 0 for none.
UINT MessageBoxIcon(UINT type);
// The id that Esc (and the close box) answers: Cancel where there is one,
// OK for a lone OK, else nothing (0) so that Esc does nothing.
int MessageBoxEscapeId(UINT type);

struct MessageBoxMetrics {
  int aveCharWidth = 7;
  int charHeight = 13;
  int iconSize = 32;
  int maxTextWidth = 400;  // wider texts wrap at words
  // The size of `text` drawn with word wrap no wider than `maxWidth`
  // (DrawText with DT_CALCRECT | DT_WORDBREAK); the width of a button
  // caption comes through it too.
  std::function<SIZE(std::string_view text, int maxWidth)> measure;
};

struct MessageBoxLayout {
  int clientWidth = 0;
  int clientHeight = 0;
  Rect icon;                  // empty without an icon
  Rect text;                  // draw with DT_WORDBREAK | DT_NOPREFIX
  std::vector<Rect> buttons;  // in the order of MessageBoxButtons
};

MessageBoxLayout LayoutMessageBox(std::string_view text, UINT type, const MessageBoxMetrics& metrics);

}  // namespace platform::controls
