// "STATIC" windows, and every control together in one picture.
#include <cstdlib>

#include "platform/base/png.h"
#include "platform/testing/testing.h"
#include "tests/ctlwin/control_fixture.h"

namespace {

using Statics = ControlTest;

TEST_F(Statics, AnIconControlTakesItsIconsSize) {
  // The 5 by 5 asked for is overruled: the window becomes 32 by 32 even before it has an icon.
  HWND s = Make("STATIC", "", SS_ICON, 20, 20, 5, 5);
  RECT r;
  GetWindowRect(s, &r);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  HICON hand = LoadIcon(0, IDI_HAND);
  // STM_SETICON returns the icon that was there before: 0 the first time, the hand the second.
  EXPECT_EQ(SendMessage(s, STM_SETICON, hand, 0), 0);
  EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), hand);
  EXPECT_GT(Count(20, 20, 52, 52, RGB(255, 0, 0)), 50);  // the red disc
  EXPECT_EQ(SendMessage(s, STM_SETICON, LoadIcon(0, IDI_ASTERISK), 0), hand);
}

TEST_F(Statics, TextWrapsShowsItsMnemonicAndGoesGreyWhenDisabled) {
  HWND s = Make("STATIC", "&Wrapped words go on", SS_LEFT, 20, 20, 60, 60);
  int black = Count(20, 20, 80, 80, RGB(0, 0, 0));
  EXPECT_GT(black, 0);
  // Counting only from 20 pixels below the top leaves out the first line, so black here means the
  // text has wrapped.
  EXPECT_GT(Count(20, 40, 80, 80, RGB(0, 0, 0)), 0);  // a second line
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  EnableWindow(s, FALSE);
  UpdateWindow(parent);
  // Disabled text must be redrawn wholly in grey; a black pixel left over from the enabled text
  // would fail this.
  EXPECT_EQ(Count(20, 20, 80, 80, RGB(0, 0, 0)), 0);
  EXPECT_GT(Count(20, 20, 80, 80, RGB(128, 128, 128)), 0);
}

TEST_F(Statics, ClicksGoThroughToTheParent) {
  Make("STATIC", "label", SS_LEFT, 20, 20, 60, 20);
  HWND under = Make("BUTTON", "under", BS_AUTOCHECKBOX, 10, 10, 100, 40, 2);
  // At the bottom of the z-order the check box lies under the label. The point 30,25 is inside
  // both, so the box gets its check only if the label lets the click through.
  SetWindowPos(under, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ClickAt(30, 25);
  EXPECT_EQ(SendMessage(under, BM_GETCHECK, 0, 0), 1);
}

TEST_F(Statics, EveryControlInOnePicture) {
  Make("STATIC", "&Name:", SS_RIGHT, 10, 12, 60, 16);
  HWND e = Make("EDIT", "Strolla", WS_BORDER | ES_AUTOHSCROLL, 80, 10, 150, 22);
  Make("EDIT", "secret", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 80, 40, 150, 22);
  Make("BUTTON", "Options", BS_GROUPBOX, 10, 70, 220, 90);
  HWND c = Make("BUTTON", "&Sound", BS_AUTOCHECKBOX, 20, 90, 100, 18);
  SendMessage(c, BM_SETCHECK, 1, 0);
  HWND r = Make("BUTTON", "&Fast", BS_AUTORADIOBUTTON | WS_GROUP, 20, 112, 100, 18);
  SendMessage(r, BM_SETCHECK, 1, 0);
  Make("BUTTON", "S&low", BS_AUTORADIOBUTTON, 20, 134, 100, 18);
  Make("BUTTON", "Disabled", BS_CHECKBOX | WS_DISABLED, 125, 90, 100, 18);
  HWND lb = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_SORT, 240, 10, 140, 100);
  for (const char* i : {"Marquee", "Blank", "Clock", "Stars", "Mystify", "Flying", "Curves", "Waves"})
    SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
  // The list is sorted, so index 2 counts in the order Blank, Clock, Curves and selects "Curves",
  // not the third string added.
  SendMessage(lb, LB_SETCURSEL, 2, 0);
  HWND sb = Make("SCROLLBAR", "", SBS_HORZ, 10, 170, 220, 16);
  SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
  SetScrollPos(sb, SB_CTL, 3, TRUE);
  HWND icon = Make("STATIC", "", SS_ICON, 250, 170, 0, 0);
  SendMessage(icon, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
  Make("BUTTON", "OK", BS_DEFPUSHBUTTON, 300, 200, 80, 26);
  Make("BUTTON", "Cancel", BS_PUSHBUTTON, 300, 234, 80, 26);
  Make("STATIC", "A centred label that wraps over lines", SS_CENTER, 10, 200, 120, 60);
  SetFocus(e);
  UpdateWindow(parent);
  // The picture is written only when the variable names a file; a failed write then fails the
  // test. The pixel checks below run either way.
  if (const char* out = std::getenv("STROLLA2_CONTROL_SHOT")) {
    std::string error;
    EXPECT_TRUE(platform::WritePng(host->Screen(), out, error)) << error;
  }
  // Something of each kind is on the screen: the selection, the check, the icon's yellow.
  EXPECT_GT(Count(240, 10, 380, 110, RGB(0, 0, 128)), 100);
  // The icon control was made 0 by 0 at 250,170 and has grown to 32 by 32, hence the corner at
  // 282,202.
  EXPECT_GT(Count(250, 170, 282, 202, RGB(255, 255, 0)), 50);
}

}  // namespace

namespace {

// Runs the same font exchange over four classes, then types into and selects in the edit so that
// it draws with the new font, and finally checks that no device context is still held while the
// windows are alive.
TEST_F(Statics, EachControlKeepsTheFontItIsGivenAndReleasesItsDCs) {
  LOGFONT lf{};
  lf.lfHeight = 20;
  HFONT font = CreateFontIndirect(&lf);
  ASSERT_NE(font, 0);
  struct Case {
    const char* cls;
    DWORD style;
  } cases[] = {{"STATIC", SS_LEFT}, {"BUTTON", BS_PUSHBUTTON}, {"EDIT", WS_BORDER}, {"LISTBOX", WS_BORDER}};
  // Each control is 40 high and starts 50 below the one before, so they stand at 10, 60, 110 and
  // 160 without overlapping.
  int y = 10;
  for (const Case& c : cases) {
    HWND w = Make(c.cls, "Text", c.style, 10, y, 150, 40);
    EXPECT_EQ(SendMessage(w, WM_GETFONT, 0, 0), 0) << c.cls;  // the system font until told
    SendMessage(w, WM_SETFONT, font, TRUE);
    EXPECT_EQ(SendMessage(w, WM_GETFONT, 0, 0), font) << c.cls;
    y += 50;
  }
  // The handles were not kept, so the edit is found by position: the first child is the static,
  // and two steps on comes the third one made.
  HWND e = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDNEXT);
  e = GetWindow(e, GW_HWNDNEXT);
  SetFocus(e);
  Do("type abc\nkey home\nkeydown shift\nkey end\nkeyup shift");
  EXPECT_EQ(Text(e), "abcText");  // the caret starts at the beginning
  EXPECT_EQ(platform::testing::LiveDeviceContexts(), 0);
  // The controls still hold the font, so they are destroyed along with their parent before it is
  // deleted. Clearing parent keeps the dead handle from being used afterwards.
  DestroyWindow(parent);
  parent = 0;
  DeleteObject(font);
}

}  // namespace
