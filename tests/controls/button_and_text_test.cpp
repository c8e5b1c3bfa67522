/*
 * Checks how button styles turn into kinds, dialog codes, check states and state bits, and how
 * mnemonics are read from captions. Dialog codes are reached by two routes, from a button kind and
 * from a window class name with a style, and the two must agree. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/controls/button_model.h"
#include "platform/controls/controls.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/mnemonic.h"

namespace {

using namespace platform::controls;

TEST(ButtonModel, KindsAndDialogCodes) {
  // The added 0x00010000 lies outside the button type bits, so the kind has to come from the
  // masked type, not the whole style.
  EXPECT_EQ(ButtonKindOf(BS_PUSHBUTTON | 0x00010000), ButtonKind::Push);
  EXPECT_EQ(ButtonKindOf(BS_DEFPUSHBUTTON), ButtonKind::DefaultPush);
  EXPECT_EQ(ButtonKindOf(BS_AUTOCHECKBOX), ButtonKind::AutoCheckBox);
  EXPECT_EQ(ButtonKindOf(BS_GROUPBOX), ButtonKind::Group);
  EXPECT_EQ(ButtonKindOf(BS_AUTORADIOBUTTON), ButtonKind::AutoRadio);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::DefaultPush), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::Push), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::Radio), DLGC_BUTTON | DLGC_RADIOBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::Group), DLGC_STATIC);
}

TEST(DialogCodes, StandardClasses) {
  // Class names match whatever their case, and an unknown class yields 0 instead of an error.
  EXPECT_EQ(StandardDialogCode("Button", BS_DEFPUSHBUTTON), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(StandardDialogCode("BUTTON", BS_AUTORADIOBUTTON), DLGC_BUTTON | DLGC_RADIOBUTTON);
  EXPECT_EQ(StandardDialogCode("edit", ES_PASSWORD), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  EXPECT_EQ(StandardDialogCode("LISTBOX", LBS_SORT), DLGC_WANTCHARS | DLGC_WANTARROWS);
  EXPECT_EQ(StandardDialogCode("ScrollBar", SBS_HORZ), DLGC_WANTARROWS);
  EXPECT_EQ(StandardDialogCode("STATIC", SS_ICON), DLGC_STATIC);
  EXPECT_EQ(StandardDialogCode("WindowsScreenSaverClass", 0), 0u);
}

TEST(ButtonModel, ClicksAndChecksByKind) {
  struct Case {
    ButtonKind kind;
    int afterOneClick, afterTwoClicks;
  };
  const Case cases[] = {
      {ButtonKind::AutoCheckBox, 1, 0}, {ButtonKind::CheckBox, 0, 0}, {ButtonKind::AutoThreeState, 1, 2},
      {ButtonKind::AutoRadio, 1, 1},    {ButtonKind::Radio, 0, 0},    {ButtonKind::Push, 0, 0},
  };
  // Both clicks go to one state, so the second result builds on the first: AutoThreeState runs 0,
  // 1, 2, while a plain CheckBox stays at 0 because a click alone does not change it.
  for (const Case& c : cases) {
    ButtonState s{.kind = c.kind};
    ClickButton(s);
    EXPECT_EQ(s.check, c.afterOneClick);
    ClickButton(s);
    EXPECT_EQ(s.check, c.afterTwoClicks);
  }
  ButtonState check{ButtonKind::CheckBox};
  EXPECT_EQ(SetButtonCheck(check, 1), 1);
  EXPECT_EQ(SetButtonCheck(check, 2), 1);  // two-state: ignored
  ButtonState tri{ButtonKind::ThreeState};
  EXPECT_EQ(SetButtonCheck(tri, 2), 2);
  ButtonState push{ButtonKind::Push};
  EXPECT_EQ(SetButtonCheck(push, 1), 0);
  check.pushed = true;
  check.focused = true;
  // The check is still 1 because setting 2 was refused above; pushed adds 4 and focused adds 8.
  EXPECT_EQ(ButtonStateBits(check), 1 | 4 | 8);
}

TEST(Mnemonic, PrefixesAndDoubledAmpersands) {
  EXPECT_EQ(MnemonicOf("&Help"), 'H');
  EXPECT_EQ(MnemonicOf("A&bout"), 'B');
  EXPECT_EQ(MnemonicOf("Fish && Chips"), 0);
  EXPECT_EQ(MnemonicOf("OK"), 0);
  EXPECT_EQ(MnemonicOf("trailing&"), 0);
  // The byte E9 is é in Windows-1252, and the mnemonic comes back as the upper-case code point.
  EXPECT_EQ(MnemonicOf("&\xE9t\xE9"), U'\u00C9');
  const PrefixedText p = StripPrefix("Save && &Quit");
  EXPECT_EQ(p.shown, "Save & Quit");
  // The index counts in the shown text, where Q is at 7; in the source text it is at 9, before the
  // ampersands are taken out.
  EXPECT_EQ(p.underlined, 7);
}

}  // namespace
