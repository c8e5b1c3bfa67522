// "Format Text..." in the configuration dialog: the font chooser's choice
// reaches control.ini at the dialog's OK; a cancelled chooser changes
// nothing, and OK on the settings as they are gives the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;

using FormatText = SetupFixture;

TEST_F(FormatText, TheChoiceReachesFontAndAttrAtTheDialogsOk) {
  EXPECT_EQ(RunSetup("click-id 180\ntype DejaVu Serif\nkey Tab\ntype Bold Italic\nkey Tab\ntype 24\n"
                     "click-id 405\nfocus-id 406\nkey F4\ntype r\nkey Return\nkey Return\nclick-id 1\n"),
            1);
  EXPECT_EQ(Key("Font"), "DejaVu Serif");
  EXPECT_EQ(Key("Attr"), "-32 0 0 0 700 255 1 0 0 3 2 1 18 255 0 0");
}

TEST_F(FormatText, OkOnTheDefaultsGivesTheFileTheDialogAloneWouldWrite) {
  EXPECT_EQ(RunSetup("click-id 1\n"), 1);
  const std::string alone = Ini();
  std::remove(windir.Path("control.ini").c_str());
  EXPECT_EQ(RunSetupAgain("click-id 180\nkey Return\nclick-id 1\n"), 1);
  EXPECT_EQ(Ini(), alone);
  EXPECT_EQ(Key("Font"), "Arial");
  EXPECT_EQ(Key("Attr"), "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255");
}

TEST_F(FormatText, ACancelledChooserLeavesFontAndColourAsTheyWere) {
  const std::string stored =
      "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nFont=Times New Roman\n"
      "Attr=-27 0 0 0 700 0 0 1 0 3 2 1 18 0 128 0\n";
  for (const char* close : {"click-id 2", "key Escape"}) {
    windir.Write(stored);
    EXPECT_EQ(RunSetupAgain(std::string("click-id 180\ntype Liberation Mono\nclick-id 405\nfocus-id 406\nkey down\n") +
                            close + "\nclick-id 1\n"),
              1)
        << close;
    EXPECT_EQ(Key("Font"), "Times New Roman") << close;
    EXPECT_EQ(Key("Attr"), "-27 0 0 0 700 0 0 1 0 3 2 1 18 0 128 0") << close;
  }
}

}  // namespace
