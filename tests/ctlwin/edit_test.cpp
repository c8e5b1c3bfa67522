// "EDIT" windows under real mouse and keyboard input.
#include "platform/testing/testing.h"
#include "tests/ctlwin/control_fixture.h"

namespace {

using Edits = ControlTest;

// The low word is the start of the selection and the high word its end; equal words mean a bare
// caret.
DWORD Sel(HWND e) { return static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0)); }

TEST_F(Edits, TypedTextGoesInWithUpdateBeforeChange) {
  HWND e = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 20, 20, 150, 22, 4);
  ClickAt(30, 30);
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{EN_SETFOCUS});
  HeardByParent().clear();
  Do("type hi");
  EXPECT_EQ(Text(e), "hi");
  EXPECT_EQ(GetWindowTextLength(e), 2);
  // Each character brings its own pair, so two letters give four codes.
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(HeardByParent()[0].wParam, 4);
  EXPECT_EQ(HeardByParent()[0].from(), e);
  EXPECT_EQ(Sel(e), MAKELONG(2, 2));
}

TEST_F(Edits, KeysMoveTheCaretAndShiftSelects) {
  HWND e = Make("EDIT", "abcdef", WS_BORDER | ES_AUTOHSCROLL, 20, 20, 150, 22);
  SetFocus(e);
  // End puts the caret at 6 and Left at 5; Home with Shift held then selects back to 0. Delete
  // removes those five characters and leaves "f".
  Do("key end\nkey left\nkeydown shift\nkey home\nkeyup shift");
  EXPECT_EQ(LOWORD(Sel(e)), 0);
  EXPECT_EQ(HIWORD(Sel(e)), 5);
  Do("key delete");
  EXPECT_EQ(Text(e), "f");
  // Typing gives "xyf" with the caret at 2. Left moves it to 1, so Backspace takes the "x".
  Do("type xy\nkey left\nkey backspace");
  EXPECT_EQ(Text(e), "yf");
  // The range travels in lParam, start in the low word and end in the high word. It covers the
  // "f", which the typed letter replaces.
  SendMessage(e, EM_SETSEL, 0, MAKELONG(1, 2));
  Do("type Z");
  EXPECT_EQ(Text(e), "yZ");
}

TEST_F(Edits, MouseDragSelects) {
  HWND e = Make("EDIT", "WWWWWWWW", WS_BORDER | ES_AUTOHSCROLL, 20, 20, 200, 22);
  // The press lands just inside the left border, before the first letter, and the release lies
  // near the right edge, so the drag has to take in all eight letters.
  Do("move 23 30\ndown left\nmove 215 30\nup left");
  EXPECT_EQ(LOWORD(Sel(e)), 0);
  EXPECT_EQ(HIWORD(Sel(e)), 8);
  // The selection shows in the highlight colour.
  EXPECT_GT(Count(20, 20, 220, 42, RGB(0, 0, 128)), 50);
}

TEST_F(Edits, TheLimitRefusesMoreWithMaxTextAndABeep) {
  HWND e = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 20, 20, 150, 22);
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  SetFocus(e);
  HeardByParent().clear();
  // The counter is read beforehand and compared by difference, so beeps from earlier do not
  // matter. Only the fourth letter may add one.
  int beeps = platform::testing::BeepCount();
  Do("type abcd");
  EXPECT_EQ(Text(e), "abc");
  EXPECT_EQ(Codes(WM_COMMAND).back(), EN_MAXTEXT);
  EXPECT_EQ(platform::testing::BeepCount(), beeps + 1);
}

// Both edits are 40 pixels wide and get the same twelve wide letters, so ES_AUTOHSCROLL is the one
// style that differs. The exact count in the narrow one depends on the font, hence the loose
// bounds.
TEST_F(Edits, WithoutAutoScrollTypingStopsAtTheVisibleWidth) {
  HWND narrow = Make("EDIT", "", WS_BORDER, 20, 20, 40, 22, 1);
  HWND scrolling = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 20, 60, 40, 22, 2);
  SetFocus(narrow);
  Do("type WWWWWWWWWWWW");
  SetFocus(scrolling);
  Do("type WWWWWWWWWWWW");
  EXPECT_LT(GetWindowTextLength(narrow), 12);
  EXPECT_GT(GetWindowTextLength(narrow), 0);
  EXPECT_EQ(GetWindowTextLength(scrolling), 12);
}

// The password edit is compared pixel by pixel with an ordinary edit that really holds "***",
// placed 40 pixels lower and of the same size.
TEST_F(Edits, APasswordShowsStarsAndKeepsTheText) {
  HWND secret = Make("EDIT", "", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 20, 20, 150, 22, 1);
  Make("EDIT", "***", WS_BORDER | ES_AUTOHSCROLL, 20, 60, 150, 22, 2);
  SetFocus(secret);
  Do("type abc");
  // A caret in one of the two edits would make the pictures differ, so neither may have the focus.
  SetFocus(0);
  UpdateWindow(parent);
  EXPECT_EQ(Text(secret), "abc");
  platform::Surface s = host->Screen();
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(s.pixel(20 + x, 20 + y), s.pixel(20 + x, 60 + y)) << x << "," << y;
}

TEST_F(Edits, FocusLossIsNotifiedAndTheCaretGoes) {
  HWND e = Make("EDIT", "", WS_BORDER, 20, 20, 150, 22, 8);
  HWND other = Make("EDIT", "", WS_BORDER, 20, 60, 150, 22, 9);
  SetFocus(e);
  // The edit is empty and the area leaves out its black border, so the caret accounts for the dark
  // pixels counted here.
  int caretDark = Count(22, 22, 168, 40, RGB(0, 0, 0));
  SetFocus(other);
  UpdateWindow(parent);
  EXPECT_LT(Count(22, 22, 168, 40, RGB(0, 0, 0)), caretDark);
  ASSERT_GE(HeardByParent().size(), 3u);
  // Entry 0 is the first EN_SETFOCUS. The edit losing the focus reports before the one gaining it.
  EXPECT_EQ(HeardByParent()[1].lParam, MAKELONG(e, EN_KILLFOCUS));
  EXPECT_EQ(HeardByParent()[2].lParam, MAKELONG(other, EN_SETFOCUS));
}

TEST_F(Edits, SetTextRepaintsAndDisabledTextIsGrey) {
  HWND e = Make("EDIT", "", WS_BORDER, 20, 20, 150, 22);
  SetWindowText(e, "WWW");
  EXPECT_GT(Count(22, 22, 168, 40, RGB(0, 0, 0)), 10);
  EnableWindow(e, FALSE);
  UpdateWindow(parent);
  // The area starts at 24, inside the border, which may stay black; only the text has to turn
  // grey.
  EXPECT_EQ(Count(24, 24, 168, 40, RGB(0, 0, 0)), 0);
  EXPECT_GT(Count(24, 24, 168, 40, RGB(128, 128, 128)), 10);
  SetFocus(e);
  Do("type x");
  EXPECT_EQ(Text(e), "WWW");
}

}  // namespace
