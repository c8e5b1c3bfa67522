// The timed-text dialog, opened from the configuration dialog and driven
// with real clicks and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help/help.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;
using namespace timed_text_ids;

// Opens the timed-text dialog from the configuration dialog, works its fields by script and checks
// what it shows, stores and refuses. Scripts are joined from kOpen, Retype and single steps;
// FieldText and Checked look at the window on top, so they run inside probes, which check on the
// spot or copy what they find to locals. The dialog's OK writes its keys at once, so cancelling
// the configuration dialog afterwards loses nothing. A script needs one Escape for each dialog
// still open: two after a cancelled or refused timed text, one after an accepted one.
constexpr char kOpen[] = "click-id 2023\n";

std::string FieldText(int id) { return TextOf(Item(id)); }
bool Checked(int id) { return IsDlgButtonChecked(GetActiveWindow(), id) != 0; }

// Replaces the text of field `id` with `text` as a user would.
std::string Retype(int id, const std::string& text) {
  // Home, then End with Shift held, selects the whole field and Delete empties it. An empty text
  // adds no type step and leaves the field blank. Used on kText it also ticks the enable box,
  // since that field ticks it on getting the focus.
  return "focus-id " + std::to_string(id) + "\nkey Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\n" +
         (text.empty() ? "" : "type " + text + "\n");
}

using TimedText = SetupFixture;

TEST_F(TimedText, OpensWithTheStoredValuesAndNoFocusInTheText) {
  windir.Write(
      "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nTimedText=Lunch\nFromHr=7\nFromMin=5\nToHr=12\n"
      "ToMin=30\nFromAmPm=1001\nToAmPm=1002\n");
  bool looked = false;
  probes["open"] = [&] {
    looked = true;
    EXPECT_EQ(TextOf(GetActiveWindow()), "Timed Text");
    EXPECT_EQ(FieldText(kText), "Lunch");
    EXPECT_EQ(FieldText(kFromHour), "7");
    EXPECT_EQ(FieldText(kFromMinute), "05");
    EXPECT_EQ(FieldText(kToHour), "12");
    EXPECT_EQ(FieldText(kToMinute), "30");
    EXPECT_TRUE(Checked(kFromPm));
    EXPECT_FALSE(Checked(kFromAm));
    EXPECT_TRUE(Checked(kToAm));
    EXPECT_FALSE(Checked(kToPm));
    EXPECT_FALSE(Checked(kEnable));  // the text field was not given the focus
    EXPECT_NE(GetFocus(), Item(kText));
  };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe open\nkey Escape\nkey Escape\n"), 1);
  EXPECT_TRUE(looked);

  // Minutes 0 show as 00; the defaults are 12:00 am to 1:00 pm.
  std::vector<std::string> shown;
  probes["open"] = [&] {
    shown = {FieldText(kFromHour), FieldText(kFromMinute), FieldText(kToHour), FieldText(kToMinute)};
  };
  windir.Write("");
  EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "probe open\nkey Escape\nkey Escape\n"), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"12", "00", "1", "00"}));
}

TEST_F(TimedText, OkWritesAllEightKeysAndCancellingTheConfigurationKeepsThem) {
  EXPECT_EQ(RunSetup(std::string(kOpen) + "click-id 1\nkey Escape\n"), 1);
  // The whole file is compared, which fixes the order of the keys too. MaxStrings and String0 are
  // in it although the configuration dialog was cancelled, and Enable is 0 because nothing gave
  // the text field the focus.
  EXPECT_EQ(Ini(),
            "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=The Pellimar Series\nTimedText=\nFromAmPm=1000\n"
            "ToAmPm=1003\nFromHr=12\nFromMin=0\nToHr=1\nToMin=0\nEnable=0\n");

  const std::string script = std::string(kOpen) + Retype(kText, "Lunch time") + Retype(kFromHour, "11") +
                             Retype(kFromMinute, "07") + "click-id 1001\n" + Retype(kToHour, "1") +
                             Retype(kToMinute, "59") + "click-id 1003\nclick-id 1\nkey Escape\n";
  EXPECT_EQ(RunSetupAgain(script), 1);
  EXPECT_EQ(Key("TimedText"), "Lunch time");
  EXPECT_EQ(Key("FromHr"), "11");
  EXPECT_EQ(Key("FromMin"), "7");  // a leading zero typed by the user
  EXPECT_EQ(Key("FromAmPm"), "1001");
  EXPECT_EQ(Key("ToHr"), "1");
  EXPECT_EQ(Key("ToMin"), "59");
  EXPECT_EQ(Key("ToAmPm"), "1003");
  EXPECT_EQ(Key("Enable"), "1");       // the text field had the focus
  EXPECT_EQ(Key("Elapse"), "(none)");  // the configuration dialog was cancelled
}

TEST_F(TimedText, TimesOutOfRangeAreRefusedAndOtherFieldTextsReadAsNumbersOrZero) {
  struct Case {
    int field;
    const char* key;
    const char* typed;
    const char* stored;  // nullptr: refused, and the stored value stays
  };
  // A field is read as a 16-bit number after leading blanks and zeros; other text, a sign or a
  // larger number reads as 0, and 0 is in range. So 65535 is refused as a minute, being above 59,
  // while 65536 reads as 0 and is stored. The long 13 would read as 0 and be accepted if only its
  // first digits were looked at.
  const Case cases[] = {
      {kFromHour, "FromHr", "13", nullptr},
      {kToMinute, "ToMin", "60", nullptr},
      {kFromHour, "FromHr", "12", "12"},
      {kToMinute, "ToMin", "59", "59"},
      {kFromMinute, "FromMin", "", "0"},
      {kToHour, "ToHr", "ab", "0"},
      {kFromMinute, "FromMin", " 5", "5"},
      {kToHour, "ToHr", "-1", "0"},
      {kFromMinute, "FromMin", "+5", "0"},
      {kToHour, "ToHr", "99999", "0"},
      {kFromMinute, "FromMin", "7 7", "0"},
      {kToHour, "ToHr", "00012", "12"},
      {kFromHour, "FromHr", "12345", nullptr},
      {kToMinute, "ToMin", "65535", nullptr},
      {kToMinute, "ToMin", "65536", "0"},
      {kFromMinute, "FromMin", "5x", "0"},
      // The whole field counts, however long.
      {kFromHour, "FromHr", "000000000000000000000000000000013", nullptr},
      {kToMinute, "ToMin", "                                7", "7"},
  };
  for (const auto& c : cases) {
    // 3 is a valid hour and minute and differs from every stored value in the table, so a key that
    // is 3 afterwards was not written.
    windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nFromHr=3\nFromMin=3\nToHr=3\nToMin=3\n");
    std::string typedAfter;
    ShownBox box;
    probes["refused"] = [&] { box = MessageBoxShown(); };
    probes["kept"] = [&] { typedAfter = FieldText(c.field); };
    std::string script = std::string(kOpen) + Retype(c.field, c.typed) + "click-id 1\n";
    script += c.stored == nullptr ? "probe refused\nkey Return\nprobe kept\nkey Escape\nkey Escape\n" : "key Escape\n";
    EXPECT_EQ(RunSetupAgain(script), 1) << c.typed;
    EXPECT_FALSE(ScriptRanOut()) << c.typed;
    if (c.stored == nullptr) {
      EXPECT_EQ(box.text, "One of the times you have entered is invalid.") << c.typed;
      EXPECT_EQ(box.caption, "Kestrune - Error");
      EXPECT_EQ(box.icon, LoadIcon(0, IDI_EXCLAMATION));
      EXPECT_EQ(typedAfter, c.typed);  // the dialog stays open with what was typed
      EXPECT_EQ(Key(c.key), "3");
      EXPECT_EQ(Key("TimedText"), "(none)");
    } else {
      EXPECT_EQ(Key(c.key), c.stored) << c.typed;
    }
  }
}

TEST_F(TimedText, ARefusedOkHasTakenTheAmPmChoicesOverInMemoryOnly) {
  probes["reopened"] = [&] {
    EXPECT_TRUE(Checked(kFromPm));  // taken over at the refused OK
    EXPECT_TRUE(Checked(kToAm));
    EXPECT_EQ(FieldText(kFromHour), "12");  // the earlier values
    EXPECT_EQ(FieldText(kText), "");
  };
  // The Return closes the message and the Escape cancels the timed text; the configuration dialog
  // keeps running, so the second kOpen opens the dialog again on the values held in memory.
  const std::string script = std::string(kOpen) + "click-id 1001\nclick-id 1002\n" + Retype(kText, "new") +
                             Retype(kFromHour, "13") + "click-id 1\nkey Return\nkey Escape\n" + kOpen +
                             "probe reopened\nkey Escape\nkey Escape\n";
  EXPECT_EQ(RunSetup(script), 1);
  EXPECT_EQ(Key("FromAmPm"), "(none)");
  EXPECT_EQ(Key("TimedText"), "(none)");
}

TEST_F(TimedText, TheTextFieldsFocusTicksTheBoxAndNothingUnticksIt) {
  std::vector<bool> ticked;
  probes["box"] = [&] { ticked.push_back(Checked(kEnable)); };
  // Five probes: unticked at first, ticked by the focus, unticked by a click on the box, ticked
  // again on the way to field 120, and still ticked after a click in the text. The last click on
  // 1004 has no probe; it shows in the stored Enable.
  const std::string script =
      std::string(kOpen) + "probe box\nfocus-id 103\nprobe box\nclick-id 1004\nprobe box\n" +
      "focus-id 120\nprobe box\nclick-id 103\nprobe box\nclick-id 1004\nclick-id 1\nkey Escape\n";
  EXPECT_EQ(RunSetup(script), 1);
  // Tab from the box to the start hour passes through the text field, which ticks the box again.
  EXPECT_EQ(ticked, (std::vector<bool>{false, true, false, true, true}));
  EXPECT_EQ(Key("Enable"), "0");  // the user unticked it last
}

TEST_F(TimedText, AStoredEightyCharacterTextSurvivesAnUnchangedOk) {
  const std::string eighty(80, 'e');
  // 84 characters in the file: the dialog shows the 80 e's without the tail, and its OK then
  // shortens the stored text as well.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nTimedText=" + eighty + "tail\n");
  std::string shown;
  probes["open"] = [&] { shown = FieldText(kText); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe open\nclick-id 1\nkey Escape\n"), 1);
  EXPECT_EQ(shown, eighty);  // the loader reads 80
  EXPECT_EQ(Key("TimedText"), eighty);

  // A longer text typed by the user is stored with its first 80 characters.
  EXPECT_EQ(RunSetupAgain(std::string(kOpen) + Retype(kText, std::string(90, 'u')) + "click-id 1\nkey Escape\n"), 1);
  EXPECT_EQ(Key("TimedText"), std::string(80, 'u'));
}

TEST_F(TimedText, AwkwardTextsAreStoredSoThatTheyReadBackExactly) {
  struct Case {
    std::string typed;  // UTF-8, as the script types; "key Space" gives blanks at the end
    std::string stored;
  };
  // The trailing blanks are steps of their own, embedded in typed after line breaks. The euro
  // sign's last escape and the 5 are separate literals because a hex escape runs on over all hex
  // digits that follow, and would take the 5 in.
  const Case cases[] = {
      {"  lead & = [x] ;semi", "  lead & = [x] ;semi"},
      {"trail\nkey Space\nkey Space", "trail  "},
      {"\"quoted\" 'too'", "\"quoted\" 'too'"},
      {"caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       "caf\xC3\xA9 \xE2\x82\xAC"
       "5"},
  };
  for (const auto& c : cases) {
    std::string reopened;
    probes["reopened"] = [&] { reopened = FieldText(kText); };
    EXPECT_EQ(RunSetupAgain(std::string(kOpen) + Retype(kText, c.typed) + "click-id 1\n" + kOpen +
                            "probe reopened\nkey Escape\nkey Escape\n"),
              1);
    EXPECT_EQ(Key("TimedText"), c.stored);
    EXPECT_EQ(reopened, c.stored);
  }
}

TEST_F(TimedText, AnAmPmValueNoButtonShowsOpensAsTheDefault) {
  struct Case {
    const char* line;  // in the saver's section, by hand or damaged
    const char* key;
    int marked;
    const char* stored;
  };
  // 1002 is a button of the end time's pair and 1001 one of the start time's, so each is wrong for
  // the other key. An unchanged OK then replaces the stored value with the default's button.
  const Case cases[] = {
      {"FromAmPm=", "FromAmPm", kFromAm, "1000"},
      {"FromAmPm=1002", "FromAmPm", kFromAm, "1000"},
      {"ToAmPm=0", "ToAmPm", kToPm, "1003"},
      {"ToAmPm=1001", "ToAmPm", kToPm, "1003"},
  };
  for (const auto& c : cases) {
    windir.Write(std::string("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\n") + c.line + "\n");
    bool marked = false;
    probes["open"] = [&] { marked = Checked(c.marked); };
    EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "probe open\nclick-id 1\nkey Escape\n"), 1) << c.line;
    EXPECT_TRUE(marked) << c.line;
    EXPECT_EQ(Key(c.key), c.stored) << c.line;
  }
}

// The saver shows the timed text for any stored value but 0, so the box
// shows such a value ticked and an unchanged OK keeps it on.
TEST_F(TimedText, AnyNonZeroEnableOpensTickedAndIsStoredAsOne) {
  const struct {
    const char* stored;
    bool ticked;
    const char* after;
  } cases[] = {{"0", false, "0"}, {"1", true, "1"}, {"5", true, "1"}, {"-1", true, "1"}, {"x", false, "0"}};
  for (const auto& c : cases) {
    windir.Write(std::string("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nEnable=") + c.stored + "\n");
    // Starts as the opposite of the expected value, so a probe that never ran fails the check.
    bool ticked = !c.ticked;
    probes["open"] = [&] { ticked = Checked(kEnable); };
    EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "probe open\nclick-id 1\nkey Escape\n"), 1) << c.stored;
    EXPECT_EQ(ticked, c.ticked) << c.stored;
    EXPECT_EQ(Key("Enable"), c.after) << c.stored;
  }
}

TEST_F(TimedText, HelpOpensContext2000AndF1DoesNothing) {
  HWND dialog = 0;
  probes["dialog"] = [&] { dialog = GetActiveWindow(); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe dialog\nkey F1\nclick-id 110\nkey Escape\nkey Escape\n"), 1);
  // F1 comes before the click on 110, so a single call means that only one of the two asked for
  // help. ASSERT stops here when the list is empty, since the lines below index it.
  ASSERT_EQ(HelpCalls().size(), 1u);
  EXPECT_EQ(HelpCalls()[0].owner, dialog);
  EXPECT_EQ(HelpCalls()[0].command, HELP_CONTEXT);
  EXPECT_EQ(HelpCalls()[0].data, 2000u);
  EXPECT_TRUE(HelpCalls()[0].file.ends_with("\\orvek.hlp")) << HelpCalls()[0].file;
}

}  // namespace
