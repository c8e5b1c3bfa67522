// "LISTBOX" windows under real mouse and keyboard input.
#include "tests/ctlwin/control_fixture.h"

namespace {

using ListBoxes = ControlTest;

// LB_GETTEXT writes a terminating null after the text, so the buffer is one longer than the length
// and the extra character is dropped at the end. The index must be that of an existing item,
// because the length is used unchecked.
std::string Item(HWND lb, int i) {
  std::string s(static_cast<std::size_t>(SendMessage(lb, LB_GETTEXTLEN, i, 0)) + 1, '\0');
  SendMessage(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
  s.pop_back();
  return s;
}

void Add(HWND lb, std::initializer_list<const char*> items) {
  for (const char* i : items) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
}

// Measures the system font, which a list box uses until it is given another, so a row is as high
// as this only for lists without WM_SETFONT. The old font goes back into the DC before the
// release.
int RowHeight(HWND lb) {
  HDC dc = GetDC(lb);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(lb, dc);
  return tm.tmHeight;
}

TEST_F(ListBoxes, SortedAddsAndTheOtherListMessages) {
  HWND lb = Make("LISTBOX", "", WS_BORDER | LBS_SORT, 20, 20, 120, 100);
  Add(lb, {"pear", "apple", "fig"});
  EXPECT_EQ(Item(lb, 0), "apple");
  EXPECT_EQ(Item(lb, 2), "pear");
  // LB_INSERTSTRING ignores the sort order, so the list is now zoo, apple, fig, pear. The search
  // from -1 starts at the top, matches prefixes without regard to case and finds "fig" at 2.
  // Deleting returns the number of items left.
  SendMessage(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zoo"));
  EXPECT_EQ(Item(lb, 0), "zoo");
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 2);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxes, AClickSelectsAndNotifiesButSetCurSelDoesNot) {
  HWND lb = Make("LISTBOX", "", WS_BORDER | LBS_NOTIFY, 20, 20, 120, 100, 12);
  Add(lb, {"one", "two", "three"});
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(HeardByParent().empty());
  int row = RowHeight(lb);
  // The border takes the pixel row at 20, so the rows begin at 21. One row plus half a row further
  // down is the middle of the second.
  ClickAt(40, 21 + row + row / 2);  // the second row
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  EXPECT_EQ(HeardByParent()[1].lParam, MAKELONG(lb, LBN_SELCHANGE));
  EXPECT_EQ(HeardByParent()[1].wParam, 12);
  // The selected row is drawn in the highlight colour.
  EXPECT_EQ(At(120, 21 + row + row / 2), RGB(0, 0, 128));
  EXPECT_EQ(At(120, 21 + row / 2), RGB(255, 255, 255));
}

TEST_F(ListBoxes, KeysMoveTheSelectionAndADoubleClickIsReported) {
  HWND lb = Make("LISTBOX", "", WS_BORDER | LBS_NOTIFY, 20, 20, 120, 100);
  Add(lb, {"a", "b", "c", "d"});
  SetFocus(lb);
  HeardByParent().clear();
  // Each key has to change the selection, one notification apiece: after End on "d", Up goes to
  // "c" and Home to "a".
  Do("key down\nkey down\nkey end\nkey up\nkey home");
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Codes(WM_COMMAND).size(), 5u);
  HeardByParent().clear();
  // The first row is already selected and the list has the focus, so the first click reports
  // nothing. The second one makes the double click.
  Do("move 40 24\nclick left\nclick left");
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{LBN_DBLCLK});
}

TEST_F(ListBoxes, WithoutNotifyTheUserChangesSilently) {
  HWND lb = Make("LISTBOX", "", WS_BORDER, 20, 20, 120, 100);
  Add(lb, {"a", "b"});
  ClickAt(40, 24);
  Do("key down");
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  // LBS_NOTIFY governs the selection codes but not the focus code, which is still heard.
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{LBN_SETFOCUS});
}

TEST_F(ListBoxes, TheScrollBarInsideScrollsTheList) {
  HWND lb = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL, 20, 20, 120, 80);
  for (int i = 0; i < 20; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  RECT r;
  GetWindowRect(lb, &r);
  ClickAt(r.right - 8, r.bottom - 8);  // the down arrow
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 1);
  ClickAt(r.right - 8, r.top + 8);  // the up arrow
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
  ClickAt(r.right - 8, r.bottom - 24);  // the track below the thumb: a page
  EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 1);
  SendMessage(lb, LB_SETTOPINDEX, 0, 0);
  // With the top index back at 0 the thumb lies right below the up arrow, where the press at r.top
  // + 24 catches it. The move then carries it to the bottom end.
  Do("move " + std::to_string(r.right - 8) + " " + std::to_string(r.top + 24) + "\ndown left\nmove " +
     std::to_string(r.right - 8) + " " + std::to_string(r.bottom - 2) + "\nup left");
  // Subtracting 2 takes off the border at top and bottom. With rows 16 high and a window 66 high,
  // 64 / 16 shows 4 rows, so the last possible top index is 20 - 4 = 16.
  int visible = (r.bottom - r.top - 2) / RowHeight(lb);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 20 - visible);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);  // scrolling selects nothing
}

TEST_F(ListBoxes, HeightIsMadeWholeRows) {
  HWND lb = Make("LISTBOX", "", WS_BORDER, 20, 20, 120, 50);
  RECT r;
  GetWindowRect(lb, &r);
  // Only the remainder is checked, so rounding the height up or down would both pass.
  EXPECT_EQ((r.bottom - r.top - 2) % RowHeight(lb), 0);
}

}  // namespace
