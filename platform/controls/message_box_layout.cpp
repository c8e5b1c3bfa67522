/*
 * Turns a MB_ style word and a text into a set of buttons, an icon number and rectangles.
 * MessageBoxButtons decodes the type bits, and the default index, the Esc id and the layout call
 * it afresh, so they agree on order and count. LayoutMessageBox works from the measured text to
 * the button width, from there to the client size, and then places the row. Nothing is kept
 * between calls.
 */
#include "platform/controls/message_box_layout.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/controls/system_icons.h"

namespace platform::controls {

namespace {
constexpr MessageBoxButton kOk{IDOK, "OK"};
constexpr MessageBoxButton kCancel{IDCANCEL, "Cancel"};
constexpr MessageBoxButton kAbort{IDABORT, "&Abort"};
constexpr MessageBoxButton kRetry{IDRETRY, "&Retry"};
constexpr MessageBoxButton kIgnore{IDIGNORE, "&Ignore"};
constexpr MessageBoxButton kYes{IDYES, "&Yes"};
constexpr MessageBoxButton kNo{IDNO, "&No"};
}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE: return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_RETRYCANCEL: return {kRetry, kCancel};
    default: return {kOk};  // MB_OK, and styles the platform does not know
  }
}

int MessageBoxDefaultIndex(UINT type) {
  // The shift makes MB_DEFBUTTON3 (0x200) index 2. With MB_YESNOCANCEL it stays 2; with MB_YESNO
  // there are two buttons, 2 < 2 fails and the answer is 0.
  const int index = (type & MB_DEFMASK) >> 8;
  return index < static_cast<int>(MessageBoxButtons(type).size()) ? index : 0;
}

UINT MessageBoxIcon(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return kIconHand;
    case MB_ICONQUESTION: return kIconQuestion;
    case MB_ICONEXCLAMATION: return kIconExclamation;
    case MB_ICONASTERISK: return kIconAsterisk;
    default: return 0;
  }
}

int MessageBoxEscapeId(UINT type) {
  for (const MessageBoxButton& b : MessageBoxButtons(type)) {
    if (b.id == IDCANCEL) return IDCANCEL;
  }
  // Reached when no button is Cancel. Types above MB_RETRYCANCEL get the lone OK from the default
  // case of MessageBoxButtons, so they must answer IDOK too; MB_YESNO and MB_ABORTRETRYIGNORE give
  // 0.
  return (type & MB_TYPEMASK) == MB_OK || (type & MB_TYPEMASK) > MB_RETRYCANCEL ? IDOK : 0;
}

MessageBoxLayout LayoutMessageBox(std::string_view text, UINT type, const MessageBoxMetrics& m) {
  MessageBoxLayout out;
  const int ave = std::max(1, m.aveCharWidth);
  const int margin = 2 * ave;  // eight dialog units across
  const int gap = 2 * ave;
  const bool hasIcon = MessageBoxIcon(type) != 0;
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);

  // Calling an empty std::function throws, so without a measure the text counts as zero by zero
  // and the buttons keep their least width.
  const SIZE textSize = m.measure ? m.measure(text, m.maxTextWidth) : SIZE{};
  const int iconSpace = hasIcon ? m.iconSize + margin : 0;
  const int contentHeight = std::max(hasIcon ? m.iconSize : 0, static_cast<int>(textSize.cy));

  // Buttons share one width: the widest caption with room, at least ten
  // average characters (forty dialog units); fourteen dialog units high.
  int buttonWidth = 10 * ave;
  for (const MessageBoxButton& b : buttons) {
    const SIZE s = m.measure ? m.measure(b.caption, 0x3FFF) : SIZE{};
    buttonWidth = std::max(buttonWidth, s.cx + 4 * ave);
  }
  // At a character height of 13 this is max(21, 22) = 22; for small fonts the first term wins, as
  // with 8, where it is max(16, 14) = 16.
  const int buttonHeight = std::max(m.charHeight + 8, 14 * m.charHeight / 8);
  const int count = static_cast<int>(buttons.size());
  const int rowWidth = count * buttonWidth + (count - 1) * gap;

  const int textLeft = margin + iconSpace;
  // The wider of text and button row decides. With ave 7, no icon, a text 100 wide and two buttons
  // of 70, the text needs 128 and the row 154 + 28 = 182, so the client is 182 wide and the row
  // starts at 14.
  out.clientWidth = std::max(textLeft + textSize.cx + margin, rowWidth + 2 * margin);
  if (hasIcon) out.icon = {margin, margin, margin + m.iconSize, margin + m.iconSize};
  // A text shorter than the icon is centred beside it.
  const int textTop = margin + (contentHeight - textSize.cy) / 2;
  out.text = {textLeft, textTop, textLeft + textSize.cx, textTop + textSize.cy};

  const int buttonTop = margin + contentHeight + margin;
  int x = (out.clientWidth - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    out.buttons.push_back({x, buttonTop, x + buttonWidth, buttonTop + buttonHeight});
    x += buttonWidth + gap;
  }
  out.clientHeight = buttonTop + buttonHeight + margin;
  return out;
}

}  // namespace platform::controls
