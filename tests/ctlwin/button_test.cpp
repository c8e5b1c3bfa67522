// "BUTTON" windows under real mouse and keyboard input.
#include "platform/testing/testing.h"
#include "platform/user/control_classes.h"
#include "tests/ctlwin/control_fixture.h"

namespace {

using Buttons = ControlTest;

// The press only pushes the button and takes the capture; the parent hears of the click at the
// release. The point 50,30 is inside the button, which spans 20 to 100 across and 20 to 44 down.
TEST_F(Buttons, PressShowsPushedAndReleaseInsideClicks) {
  HWND b = Make("BUTTON", "&OK", BS_PUSHBUTTON, 20, 20, 80, 24, 7);
  Do("move 50 30\ndown left");
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 4);
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(HeardByParent().empty());
  Do("up left");
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 0);
  ASSERT_EQ(HeardByParent().size(), 1u);
  EXPECT_EQ(HeardByParent()[0].message, WM_COMMAND);
  EXPECT_EQ(HeardByParent()[0].wParam, 7);
  // The low word holds the button's handle and the high word the notification code; wParam above
  // is the id given to Make.
  EXPECT_EQ(HeardByParent()[0].lParam, MAKELONG(b, BN_CLICKED));
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetCapture(), 0);
}

// The pushed bit follows the pointer while the mouse button is held, and the place of the release
// decides whether a click is sent: 200,200 is outside.
TEST_F(Buttons, ReleaseOutsideCallsTheClickOffAndComingBackPushesAgain) {
  HWND b = Make("BUTTON", "OK", BS_PUSHBUTTON, 20, 20, 80, 24);
  Do("move 50 30\ndown left\nmove 200 200");
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 0);
  Do("move 60 30");
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 4);
  Do("move 200 200\nup left");
  EXPECT_TRUE(HeardByParent().empty());
}

TEST_F(Buttons, SpacePressAndReleaseClicks) {
  HWND b = Make("BUTTON", "OK", BS_PUSHBUTTON, 20, 20, 80, 24, 3);
  // Keys go to the window with the focus, so it is set before the space bar is pressed.
  SetFocus(b);
  Do("keydown space");
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 4);
  EXPECT_TRUE(HeardByParent().empty());
  Do("keyup space");
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{BN_CLICKED});
}

TEST_F(Buttons, DisabledButtonTakesNoInputAndIsDrawnGrey) {
  HWND b = Make("BUTTON", "WWWW", BS_PUSHBUTTON, 20, 20, 80, 24);
  EXPECT_EQ(Count(20, 20, 100, 44, RGB(128, 128, 128)) > 0, true);  // the shadow edge
  // Black is counted inside the border only, so that a drop comes from the caption.
  int blackBefore = Count(24, 24, 96, 40, RGB(0, 0, 0));
  EnableWindow(b, FALSE);
  UpdateWindow(parent);
  ClickAt(50, 30);
  SetFocus(b);
  Do("key space");
  EXPECT_TRUE(HeardByParent().empty());
  // The text went grey: fewer black pixels inside the face.
  EXPECT_LT(Count(24, 24, 96, 40, RGB(0, 0, 0)), blackBefore);
}

struct CheckCase {
  DWORD style;
  // BS_AUTO3STATE, for one, goes from 0 through 1 and 2 back to 0, hence {1, 2, 0}.
  std::vector<int> checksAfterClicks;  // BM_GETCHECK after each of three clicks
};

class CheckKinds : public ControlTest, public ::testing::WithParamInterface<CheckCase> {};

// The other kinds stay at 0 because a click only notifies the parent, which would have to send
// BM_SETCHECK itself. An automatic radio button stays at 1 when clicked again.
TEST_P(CheckKinds, ClicksChangeTheCheckOnlyForAutomaticKinds) {
  HWND b = Make("BUTTON", "Option", GetParam().style, 20, 20, 120, 20, 9);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    ClickAt(25, 30);
    seen.push_back(static_cast<int>(SendMessage(b, BM_GETCHECK, 0, 0)));
  }
  EXPECT_EQ(seen, GetParam().checksAfterClicks);
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<WORD>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckKinds,
                         ::testing::Values(CheckCase{BS_CHECKBOX, {0, 0, 0}}, CheckCase{BS_AUTOCHECKBOX, {1, 0, 1}},
                                           CheckCase{BS_3STATE, {0, 0, 0}}, CheckCase{BS_AUTO3STATE, {1, 2, 0}},
                                           CheckCase{BS_RADIOBUTTON, {0, 0, 0}},
                                           CheckCase{BS_AUTORADIOBUTTON, {1, 1, 1}}));

TEST_F(Buttons, TheCheckMarkAppearsInTheBox) {
  HWND b = Make("BUTTON", "", BS_CHECKBOX, 20, 20, 120, 20);
  int before = Count(20, 20, 40, 40, RGB(0, 0, 0));
  SendMessage(b, BM_SETCHECK, 1, 0);
  // The caption is empty, so the mark alone adds black: more than five pixels, all gone again once
  // it is cleared.
  EXPECT_GT(Count(20, 20, 40, 40, RGB(0, 0, 0)), before + 5);
  SendMessage(b, BM_SETCHECK, 0, 0);
  EXPECT_EQ(Count(20, 20, 40, 40, RGB(0, 0, 0)), before);
}

TEST_F(Buttons, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
  // WS_GROUP starts a group that runs up to the next control with that style, so A and B form one
  // and C another; the click at 25,60 lands on B.
  HWND a = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 20, 20, 100, 20, 1);
  HWND b = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 20, 50, 100, 20, 2);
  HWND other = Make("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 20, 80, 100, 20, 3);
  SendMessage(a, BM_SETCHECK, 1, 0);
  SendMessage(other, BM_SETCHECK, 1, 0);
  ClickAt(25, 60);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
}

TEST_F(Buttons, SetStyleSwitchesTheDefaultLookAndTheDialogCode) {
  HWND b = Make("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 20, 20, 80, 24);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  int blackBefore = Count(20, 20, 100, 44, RGB(0, 0, 0));
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // BM_SETSTYLE replaces the button kind, held in the low four bits, and must leave window styles
  // such as WS_TABSTOP alone.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(b, GWL_STYLE)) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_NE(static_cast<DWORD>(GetWindowLong(b, GWL_STYLE)) & WS_TABSTOP, 0u);
  EXPECT_GT(Count(20, 20, 100, 44, RGB(0, 0, 0)), blackBefore);  // the thick frame
  SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(Count(20, 20, 100, 44, RGB(0, 0, 0)), blackBefore);
}

TEST_F(Buttons, AGroupBoxLetsClicksThroughAndTakesNoFocus) {
  HWND g = Make("BUTTON", "Group", BS_GROUPBOX, 10, 10, 200, 100, 5);
  HWND inside = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 20, 30, 100, 20, 6);
  ClickAt(25, 40);
  EXPECT_EQ(SendMessage(inside, BM_GETCHECK, 0, 0), 1);
  ClickAt(150, 80);  // on the group box's empty inside
  EXPECT_NE(GetFocus(), g);
  // Two clicks but one code: it comes from the check box, and the click on the group box adds
  // none.
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<WORD>{BN_CLICKED});
}

// Templates list a box after controls that stand inside it: the box draws
// only its frame and caption, so they stay visible through it.
TEST_F(Buttons, AGroupBoxMadeAfterTheControlsInsideItLeavesThemVisible) {
  Make("BUTTON", "Check", BS_CHECKBOX, 20, 30, 100, 20, 6);
  const int before = Count(20, 30, 120, 50, RGB(0, 0, 0));
  // If the check box drew nothing, both counts could be 0 and the comparison below would prove
  // nothing.
  ASSERT_GT(before, 20);
  HWND g = Make("BUTTON", "Group", BS_GROUPBOX, 10, 10, 200, 100, 5);
  // Repainting the group box last would wipe out the check box if it filled its inside.
  InvalidateRect(g, nullptr, TRUE);
  UpdateWindow(parent);
  EXPECT_EQ(Count(20, 30, 120, 50, RGB(0, 0, 0)), before);
}

TEST_F(Buttons, ClassesComeBackAfterAResetAndRegisteringTwiceIsHarmless) {
  platform::controls::RegisterControlClasses();
  platform::controls::RegisterControlClasses();
  WNDCLASS wc;
  EXPECT_NE(GetClassInfo(0, "button", &wc), 0);
  platform::testing::ResetLayer();
  EXPECT_EQ(GetClassInfo(0, "BUTTON", &wc), 0);
  // Creating a window brings the control classes back after the reset: the window is a STATIC, yet
  // EDIT is found too.
  HWND top = CreateWindow("STATIC", "alone", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_NE(top, 0);
  EXPECT_NE(GetClassInfo(0, "EDIT", &wc), 0);
  parent = 0;
}

}  // namespace
