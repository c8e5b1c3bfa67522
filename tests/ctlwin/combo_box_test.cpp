// "COMBOBOX" windows, simple and drop-down list, under real mouse and
// keyboard input; owner-drawn items through WM_MEASUREITEM / WM_DRAWITEM.
#include "tests/ctlwin/control_fixture.h"

namespace {

using ComboBoxes = ControlTest;

std::string Item(HWND cb, int i) {
  std::string s(static_cast<std::size_t>(SendMessage(cb, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
  SendMessage(cb, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()));
  s.pop_back();
  return s;
}

void Add(HWND cb, std::initializer_list<const char*> items) {
  for (const char* i : items) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
}

int Sel(HWND cb) { return static_cast<int>(SendMessage(cb, CB_GETCURSEL, 0, 0)); }

// The pop-up list of a dropped-down combo box, 0 when none is open.
HWND DroppedList() { return FindWindow("ComboLBox", nullptr); }

RECT ScreenRect(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

// The y of the middle of row `row` of a list whose rows start at `top`.
int RowY(int top, int row, int height) { return top + row * height + height / 2; }

TEST_F(ComboBoxes, TheListMessagesAndTheFieldFollowingTheSelection) {
  HWND cb = Make("COMBOBOX", "", CBS_SIMPLE | CBS_SORT | CBS_AUTOHSCROLL, 20, 20, 150, 120);
  Add(cb, {"pear", "apple", "fig"});
  EXPECT_EQ(Item(cb, 0), "apple");
  EXPECT_EQ(SendMessage(cb, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zoo")), 0);
  EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 2);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), CB_ERR);
  EXPECT_EQ(SendMessage(cb, CB_SETITEMDATA, 2, 0x123456), CB_OKAY);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMDATA, 2, 0), 0x123456);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMDATA, 9, 0), CB_ERR);
  // Selecting puts the item into the edit; deleting leaves the text.
  EXPECT_EQ(SendMessage(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PE")), 3);
  EXPECT_EQ(Text(cb), "pear");
  SendMessage(cb, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Text(cb), "apple");
  EXPECT_EQ(SendMessage(cb, CB_DELETESTRING, 1, 0), 3);
  EXPECT_EQ(Sel(cb), CB_ERR);
  SendMessage(cb, CB_LIMITTEXT, 3, 0);
  SetFocus(cb);
  Do("key end\ntype xyz");
  EXPECT_EQ(Text(cb), "apple");  // already past the limit: nothing more goes in
  SendMessage(cb, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Text(cb), "");
  EXPECT_TRUE(Codes(WM_COMMAND).size() >= 1u);  // CBN_SETFOCUS; messages notify nothing
  for (WORD code : Codes(WM_COMMAND)) EXPECT_NE(code, CBN_SELCHANGE);
}

TEST_F(ComboBoxes, ASimpleComboSelectsWhatIsTypedAndWhatTheArrowsAndMouseChoose) {
  HWND cb = Make("COMBOBOX", "", CBS_SIMPLE | CBS_SORT | CBS_AUTOHSCROLL, 20, 20, 150, 150, 7);
  Add(cb, {"Courier", "Arial", "Times", "Tahoma"});
  SetFocus(cb);
  HeardByParent().clear();
  Do("type t");
  EXPECT_EQ(Sel(cb), 2);     // "Tahoma", the first that starts with "t"
  EXPECT_EQ(Text(cb), "t");  // the typed text stays
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(HeardByParent().back().wParam, 7);
  Do("type i");
  EXPECT_EQ(Sel(cb), 3);
  HeardByParent().clear();
  Do("key up");
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(Text(cb), "Tahoma");
  EXPECT_EQ(SendMessage(cb, CB_GETEDITSEL, 0, 0), MAKELONG(0, 6));  // all selected: typing replaces it
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{CBN_SELCHANGE});

  // The list lies below the edit; a click on its first row picks "Arial".
  RECT w = ScreenRect(cb);
  const int field = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int row = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  const int listTop = w.top + field + 3;
  HeardByParent().clear();
  ClickAt(w.left + 30, RowY(listTop, 0, row));
  EXPECT_EQ(Sel(cb), 0);
  EXPECT_EQ(Text(cb), "Arial");
  EXPECT_EQ(At(w.left + 100, RowY(listTop, 0, row)), RGB(0, 0, 128));  // the selected row
  Do("click left");
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{CBN_SELCHANGE, CBN_DBLCLK}));
}

TEST_F(ComboBoxes, ADropDownListOpensAPopUpThatClosesOnAChoiceEscOrAClickElsewhere) {
  HWND cb = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 20, 20, 120, 200, 9);
  Add(cb, {"Black", "Maroon", "Green", "Olive"});
  SendMessage(cb, CB_SETCURSEL, 0, 0);
  RECT w = ScreenRect(cb);
  EXPECT_LT(w.bottom - w.top, 40);  // only the field: the list drops below it
  EXPECT_EQ(Text(cb), "Black");

  // A click on the field opens the list below it; a click on a row chooses.
  ClickAt(w.left + 20, (w.top + w.bottom) / 2);
  HWND list = DroppedList();
  ASSERT_NE(list, 0);
  RECT l = ScreenRect(list);
  EXPECT_EQ(l.top, w.bottom);
  EXPECT_EQ(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  const int row = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(l.bottom - l.top, 4 * row + 2);
  ClickAt(l.left + 20, RowY(l.top + 1, 2, row));
  EXPECT_EQ(DroppedList(), 0);
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(Text(cb), "Green");
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));

  // Esc and a press elsewhere close it with the selection as it was.
  HeardByParent().clear();
  Do("key F4\nkey down\nkey escape");
  EXPECT_EQ(DroppedList(), 0);
  EXPECT_EQ(Sel(cb), 2);
  Do("keydown alt\nkey down\nkeyup alt\nkey down");
  ASSERT_NE(DroppedList(), 0);
  ClickAt(300, 250);
  EXPECT_EQ(DroppedList(), 0);
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_DROPDOWN, CBN_CLOSEUP}));

  // Enter chooses the item the arrows went to; closed, arrows and letters choose at once.
  HeardByParent().clear();
  Do("key f4\nkey down\nkey return");
  EXPECT_EQ(Sel(cb), 3);
  Do("key up\ntype m");
  EXPECT_EQ(Text(cb), "Maroon");
  EXPECT_EQ(Codes(WM_COMMAND),
            (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
  // Pressing on the field and letting go over a row chooses that row.
  Do("move " + std::to_string(w.left + 20) + " " + std::to_string(w.top + 5) + "\ndown left");
  l = ScreenRect(DroppedList());
  Do("move " + std::to_string(l.left + 20) + " " + std::to_string(RowY(l.top + 1, 0, row)) + "\nup left");
  EXPECT_EQ(DroppedList(), 0);
  EXPECT_EQ(Text(cb), "Black");
  EXPECT_EQ(Codes(WM_COMMAND).back(), CBN_SELCHANGE);
  SetFocus(parent);
  EXPECT_EQ(Codes(WM_COMMAND).back(), CBN_KILLFOCUS);
}

TEST_F(ComboBoxes, ADropDownComboHasAnEditAndAButtonThatOpensTheList) {
  HWND cb = Make("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 20, 20, 120, 150);
  Add(cb, {"alpha", "beta", "gamma"});
  RECT w = ScreenRect(cb);
  ClickAt(w.left + 10, (w.top + w.bottom) / 2);  // on the edit: the caret, no list
  EXPECT_EQ(DroppedList(), 0);
  Do("type be");
  EXPECT_EQ(Sel(cb), 1);
  EXPECT_EQ(Text(cb), "be");
  ClickAt(w.right - 5, (w.top + w.bottom) / 2);  // on the button
  HWND list = DroppedList();
  ASSERT_NE(list, 0);
  RECT l = ScreenRect(list);
  const int row = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  ClickAt(l.left + 10, RowY(l.top + 1, 2, row));
  EXPECT_EQ(Text(cb), "gamma");
  EXPECT_EQ(SendMessage(cb, CB_GETEDITSEL, 0, 0), MAKELONG(0, 5));
}

TEST_F(ComboBoxes, ALongDroppedListScrolls) {
  HWND cb = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 20, 20, 120, 100);
  for (int i = 0; i < 20; ++i) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  SetFocus(cb);
  Do("key f4");
  HWND list = DroppedList();
  ASSERT_NE(list, 0);
  RECT l = ScreenRect(list);
  EXPECT_LE(l.bottom - l.top, 100);
  // The scroll bar's down arrow at the bottom right steps the rows.
  ClickAt(l.right - 5, l.bottom - 5);
  ASSERT_NE(DroppedList(), 0);  // a press on the bar keeps it open
  Do("key end\nkey return");
  EXPECT_EQ(Text(cb), "19");
}

// An owner that draws each item as a swatch of its value.
std::vector<DRAWITEMSTRUCT>& Drawn() {
  static std::vector<DRAWITEMSTRUCT> drawn;
  return drawn;
}
std::vector<MEASUREITEMSTRUCT>& Measured() {
  static std::vector<MEASUREITEMSTRUCT> measured;
  return measured;
}

LRESULT DrawingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    Measured().push_back(*mi);
    mi->itemHeight = 20;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    Drawn().push_back(*di);
    if (static_cast<std::int16_t>(di->itemID) < 0) return TRUE;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(di->itemData));
    RECT swatch = di->rcItem;
    swatch.right = static_cast<std::int16_t>(swatch.left + 10);
    FillRect(di->hDC, &swatch, brush);
    DeleteObject(brush);
    return TRUE;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

TEST_F(ComboBoxes, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  Drawn().clear();
  Measured().clear();
  SetWindowProc(parent, DrawingParent);
  HWND cb = Make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 20, 20, 120, 200, 5);
  const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (COLORREF c : colors) {
    auto at = SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("swatch"));
    SendMessage(cb, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c));
  }
  SendMessage(cb, CB_SETCURSEL, 1, 0);
  UpdateWindow(parent);
  ASSERT_FALSE(Measured().empty());
  EXPECT_EQ(Measured()[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(Measured()[0].CtlID, 5);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0), 20);
  ASSERT_FALSE(Drawn().empty());
  EXPECT_EQ(Drawn().back().itemID, 1);  // the field shows the selection
  EXPECT_EQ(Drawn().back().hwndItem, cb);
  EXPECT_EQ(Drawn().back().itemData, RGB(0, 255, 0));
  RECT w = ScreenRect(cb);
  EXPECT_EQ(At(w.left + 6, (w.top + w.bottom) / 2), RGB(0, 255, 0));

  Drawn().clear();
  SetFocus(cb);
  Do("key f4");
  RECT l = ScreenRect(DroppedList());
  EXPECT_EQ(l.bottom - l.top, 3 * 20 + 2);
  EXPECT_EQ(At(l.left + 6, l.top + 1 + 50), RGB(0, 0, 255));  // row 2 by the owner
  bool selectedRow = false;
  for (const DRAWITEMSTRUCT& di : Drawn())
    if (di.itemID == 1 && (di.itemState & ODS_SELECTED) != 0 && di.rcItem.top == 21) selectedRow = true;
  EXPECT_TRUE(selectedRow);
}

TEST_F(ComboBoxes, AnOwnerDrawnListBoxToo) {
  Drawn().clear();
  Measured().clear();
  SetWindowProc(parent, DrawingParent);
  HWND lb = Make("LISTBOX", "", WS_BORDER | LBS_OWNERDRAWFIXED, 20, 20, 120, 100, 6);
  SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(RGB(0, 0, 255)));  // no strings: the value itself
  SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(RGB(255, 0, 0)));
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  ASSERT_FALSE(Measured().empty());
  EXPECT_EQ(Measured()[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(25, 21 + 20 + 10), RGB(255, 0, 0));
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), static_cast<LPARAM>(RGB(255, 0, 0))), 1);
}

}  // namespace
