/*
 * Checks how message box flags choose buttons, default, icon and escape result, and how the layout
 * places them around the text. The layout takes its text sizes from a measuring function in the
 * metrics, so a fixed-width stub makes the geometry predictable without a real font. Exact sizes
 * are checked where the stub determines them, and relations such as order and centring elsewhere.
 */
#include "platform/controls/message_box_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/controls/system_icons.h"

namespace {

using namespace platform::controls;

// Reduces the buttons to their ids, keeping their order, which is part of what is tested.
std::vector<int> Ids(UINT type) {
  std::vector<int> ids;
  for (const MessageBoxButton& b : MessageBoxButtons(type)) ids.push_back(b.id);
  return ids;
}

TEST(MessageBox, ButtonSetsDefaultsIconsAndEscape) {
  EXPECT_EQ(Ids(MB_OK), (std::vector<int>{IDOK}));
  EXPECT_EQ(Ids(MB_OKCANCEL), (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(Ids(MB_ABORTRETRYIGNORE), (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
  EXPECT_EQ(Ids(MB_YESNOCANCEL | MB_ICONQUESTION), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_EQ(Ids(MB_YESNO), (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(Ids(MB_RETRYCANCEL), (std::vector<int>{IDRETRY, IDCANCEL}));
  EXPECT_EQ(MessageBoxDefaultIndex(MB_YESNO | MB_DEFBUTTON2), 1);
  // A single button has no second one to be the default, so the index falls back to 0.
  EXPECT_EQ(MessageBoxDefaultIndex(MB_OK | MB_DEFBUTTON2), 0);
  EXPECT_EQ(MessageBoxIcon(MB_OK | MB_ICONEXCLAMATION), kIconExclamation);
  EXPECT_EQ(MessageBoxIcon(MB_OK | MB_ICONHAND | MB_SYSTEMMODAL), kIconHand);
  EXPECT_EQ(MessageBoxIcon(MB_OK | MB_ICONASTERISK), kIconAsterisk);
  EXPECT_EQ(MessageBoxIcon(MB_OK), 0u);
  EXPECT_EQ(MessageBoxEscapeId(MB_OK), IDOK);
  EXPECT_EQ(MessageBoxEscapeId(MB_YESNOCANCEL), IDCANCEL);
  // Without a Cancel button or a lone OK there is no answer for Escape to give, and 0 says so.
  EXPECT_EQ(MessageBoxEscapeId(MB_YESNO), 0);
  EXPECT_EQ(MessageBoxEscapeId(MB_ABORTRETRYIGNORE), 0);
}

// Stands in for a font with 6-pixel characters and 13-pixel lines. The stub divides by maxWidth,
// so that must not be zero.
MessageBoxMetrics Metrics() {
  MessageBoxMetrics m;
  m.aveCharWidth = 6;
  m.charHeight = 13;
  m.maxTextWidth = 300;
  m.measure = [](std::string_view text, int maxWidth) {
    const int width = static_cast<int>(text.size()) * 6;
    // Rounds up to whole lines: 200 characters are 1200 pixels, which makes 4 lines at 300, and 18
    // characters are 108 pixels, which makes 1.
    const int lines = (width + maxWidth - 1) / maxWidth;
    return SIZE{static_cast<std::int16_t>(width < maxWidth ? width : maxWidth), static_cast<std::int16_t>(lines * 13)};
  };
  return m;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(MessageBox, LayoutPlacesIconTextAndCentredButtons) {
  const MessageBoxLayout l = LayoutMessageBox("Incorrect password", MB_OK | MB_ICONEXCLAMATION, Metrics());
  // An assertion, because buttons[0] is read below and must exist.
  ASSERT_EQ(l.buttons.size(), 1u);
  EXPECT_EQ(l.icon.width(), 32);
  EXPECT_LT(l.icon.right, l.text.left);
  EXPECT_EQ(l.text.width(), 18 * 6);
  // A one-line text is centred on the icon's height.
  EXPECT_LE(std::abs((l.text.top + l.text.bottom) - (l.icon.top + l.icon.bottom)), 1);
  const platform::Rect& ok = l.buttons[0];
  // Equal margins mean left equals clientWidth minus right; comparing the sum avoids the rounding
  // a halved width would bring.
  EXPECT_EQ(ok.left + ok.right, l.clientWidth);  // centred
  EXPECT_GT(ok.top, l.icon.bottom);
  EXPECT_LT(ok.bottom, l.clientHeight);
  EXPECT_GE(l.clientWidth, l.text.right);

  const MessageBoxLayout wide = LayoutMessageBox(std::string(200, 'x'), MB_YESNOCANCEL, Metrics());
  EXPECT_TRUE(wide.icon.empty());
  EXPECT_EQ(wide.text.width(), 300);
  EXPECT_EQ(wide.text.height(), 4 * 13);
  ASSERT_EQ(wide.buttons.size(), 3u);
  for (std::size_t i = 1; i < wide.buttons.size(); ++i) {
    EXPECT_EQ(wide.buttons[i].width(), wide.buttons[0].width());
    EXPECT_FALSE(Overlap(wide.buttons[i - 1], wide.buttons[i]));
    EXPECT_FALSE(Overlap(wide.buttons[i], wide.text));
  }
}

}  // namespace
