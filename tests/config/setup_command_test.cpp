// The built strolla2 in set-up mode, driven by headless scripts as a user
// drives it, and the saver it then runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "password/encoding.h"
#include "platform/base/cp1252.h"
#include "platform/base/png.h"
#include "platform/kernel/kernel.h"
#include "tests/support/run_strolla2.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace strolla2_test;

class SetupCommand : public ::testing::Test {
 protected:
  int Setup(const std::string& script) {
    Strolla2Run r = RunStrolla2(windir.dir(), "/c", script);
    EXPECT_EQ(r.err, "");
    return r.status;
  }
  std::string Key(const char* key, const char* section = "ScreenSaver.strolla2") const {
    char value[256];
    GetPrivateProfileString(section, key, "(none)", value, sizeof value, "control.ini");
    return value;
  }
  TempWindir windir;
};

// Replaces the edit field's text and adds it to the list.
std::string AddText(const std::string& text) {
  return "focus-id 2019\nkey Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\ntype " + text + "\nclick-id 2021\n";
}

TEST_F(SetupCommand, TextsModeScrollBarsMovementAndProtection) {
  const std::string script = AddText("Beta") + AddText("Alpha") +
                             // The default text stands last in the sorted list: select it and delete it.
                             "focus-id 2006\nkey End\nclick-id 2022\n"
                             // Fixed mode, with the last text (Beta) selected.
                             "click-id 2010\nfocus-id 2006\nkey End\n"
                             "scroll-id 101 thumb 10\nscroll-id 101 right\nscroll-id 101 page-right\n"
                             "scroll-id 2012 left\nscroll-id 2012 page-right\nscroll-id 2012 page-right\n"
                             "click-id 302\nclick-id 108\nclick-id 1\n";
  EXPECT_EQ(Setup(script), 1);
  EXPECT_EQ(Key("MaxStrings"), "2");
  EXPECT_EQ(Key("String0"), "Alpha");
  EXPECT_EQ(Key("String1"), "Beta");
  EXPECT_EQ(Key("String"), "2010");
  EXPECT_EQ(Key("Selected"), "1");
  EXPECT_EQ(Key("Elapse"), "13");
  EXPECT_EQ(Key("DispDur"), "9");
  EXPECT_EQ(Key("Movement"), "302");
  EXPECT_EQ(Key("PWProtected"), "1");

  // Protection off again, and each movement in turn.
  for (int movement = 300; movement <= 304; ++movement) {
    EXPECT_EQ(
        Setup("click-id " + std::to_string(movement) + (movement == 300 ? "\nclick-id 108" : "") + "\nclick-id 1\n"),
        1);
    EXPECT_EQ(Key("Movement"), std::to_string(movement));
    EXPECT_EQ(Key("PWProtected"), "0");
  }
}

TEST_F(SetupCommand, CancelWritesNoneOfTheDialogsKeysButTheNestedDialogsKeepTheirs) {
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=Kept\nPWProtected=1\nElapse=3\n");
  const std::string script =
      AddText("Dropped") +
      "click-id 303\nscroll-id 101 right\nclick-id 108\nclick-id 108\n"
      // The password dialog's OK stores the password.
      "click-id 109\ntype Pass\nfocus-id 106\ntype pass\nclick-id 1\n"
      // The timed text with its times.
      "click-id 2023\nfocus-id 103\ntype Lunch\nfocus-id 120\nkey End\nkey Backspace\nkey Backspace\ntype 11\n"
      "focus-id 130\nkey End\nkey Backspace\nkey Backspace\ntype 45\nclick-id 1001\nclick-id 1\n"
      "key Escape\n";
  EXPECT_EQ(Setup(script), 1);
  EXPECT_EQ(Key("MaxStrings"), "1");
  EXPECT_EQ(Key("String0"), "Kept");
  EXPECT_EQ(Key("String1"), "(none)");
  EXPECT_EQ(Key("Movement"), "(none)");
  EXPECT_EQ(Key("Elapse"), "3");
  EXPECT_EQ(Key("PWProtected"), "1");
  EXPECT_TRUE(PasswordMatches("PASS", Key("Password", "ScreenSaver").c_str()));
  EXPECT_EQ(Key("TimedText"), "Lunch");
  EXPECT_EQ(Key("FromHr"), "11");
  EXPECT_EQ(Key("FromMin"), "45");
  EXPECT_EQ(Key("FromAmPm"), "1001");
  EXPECT_EQ(Key("Enable"), "1");
}

TEST_F(SetupCommand, EscInTheDialogEndsWithOne) { EXPECT_EQ(Setup("key Escape\n"), 1); }

// Where the saver's text is on a shot, or an empty box when the screen is black.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Box TextBox(const std::string& png) {
  platform::Surface shot;
  std::string error;
  EXPECT_TRUE(platform::ReadPng(png, shot, error)) << error;
  Box b;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != 0) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SetupCommand, TheSaverShowsWhatSetUpChose) {
  // "The Pellimar Series" sorts first: it goes, and XYZZY is the one text.
  const std::string setup = AddText("XYZZY") + "focus-id 2006\nkey Home\nclick-id 2022\n" +
                            "click-id 2010\nfocus-id 2006\nkey Home\nclick-id 302\nscroll-id 101 thumb 2\n"
                            "click-id 1\n";
  ASSERT_EQ(Setup(setup), 1);
  const std::string saver = "wait 2000\nshot a.png\nwait 1000\nshot b.png\nkey Escape\n";
  ASSERT_EQ(RunStrolla2(windir.dir(), "/s", saver).status, 0);
  const Box a = TextBox(windir.Path("a.png"));
  const Box b = TextBox(windir.Path("b.png"));
  ASSERT_GE(a.right, 0);
  // Horizontal at mid-height; one pixel every 2 x 50 ms: 10 pixels a second.
  EXPECT_NEAR((a.top + a.bottom) / 2, 240, 15);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(std::abs(b.left - a.left), 10);

  // The same frames as the settings written by hand: the chosen text, in full.
  const std::string shotA = Bytes(windir.Path("a.png"));

  windir.Write(
      "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=XYZZY\nString=2010\nSelected=0\nMovement=302\n"
      "Elapse=2\nDispDur=6\n");
  ASSERT_EQ(RunStrolla2(windir.dir(), "/s", saver).status, 0);
  EXPECT_TRUE(Bytes(windir.Path("a.png")) == shotA) << "the frames differ";
}

TEST_F(SetupCommand, APasswordSetInSetUpUnlocksTheSaverInAnyCase) {
  ASSERT_EQ(Setup("click-id 108\nclick-id 109\ntype Secret\nfocus-id 106\ntype Secret\nclick-id 1\nclick-id 1\n"), 1);
  const std::string wake = "wait 300\nmove 100 100\nmove 110 100\n";
  for (const char* typed : {"secret", "SECRET", "sEcReT"})
    EXPECT_EQ(RunStrolla2(windir.dir(), "/s", wake + "type " + typed + "\nkey Return\n").status, 0) << typed;
  // A wrong one keeps it running until the script runs out.
  EXPECT_EQ(RunStrolla2(windir.dir(), "/s", wake + "type secrets\nkey Return\nkey Return\n").status, 3);

  // Changed, then removed: no password is asked for.
  ASSERT_EQ(
      Setup("click-id 109\ntype SECRET\nfocus-id 105\ntype new\nfocus-id 106\ntype NEW\nclick-id 1\nclick-id 1\n"), 1);
  EXPECT_EQ(RunStrolla2(windir.dir(), "/s", wake + "type New\nkey Return\n").status, 0);
  ASSERT_EQ(Setup("click-id 109\ntype new\nclick-id 1\nclick-id 1\n"), 1);
  EXPECT_EQ(Key("Password", "ScreenSaver"), "");
  EXPECT_EQ(RunStrolla2(windir.dir(), "/s", wake + "key Return\n").status, 0);
}

}  // namespace
