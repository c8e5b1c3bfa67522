// The settings store: defaults, the first run, the "Attr" line, the integer
// writer and the resource strings, on real control.ini files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/same_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using strolla2_test::TempWindir;

// Spelled out here instead of read from g_Saver.state.sectionName, so the files these tests build
// do not depend on the string load, and the resource test can compare the loaded name against it.
constexpr char kSection[] = "ScreenSaver.strolla2";

// Most tests write control.ini through windir, call LoadSaverSettings, then compare
// g_Saver.settings or the file's bytes. Because googletest builds a new fixture for each test, no
// file carries over; the process-wide state does, so SetUp and TearDown both reset it.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ResetLayer();
    ResetSaverGlobals();
    // What the entry point has done before anything loads settings.
    g_Saver.state.instanceHandle = platform::kModuleInstance;
    // Needs the instance handle assigned just above. Tests that load settings without writing a
    // file still expect this section's name in what is saved.
    LoadString(g_Saver.state.instanceHandle, 1007, g_Saver.state.sectionName, sizeof g_Saver.state.sectionName);
    LoadResourceStrings();
  }
  // The globals and the platform layer outlive the fixture object, so a test's seams, such as a
  // write limit, must be undone here. windir is a member and is destroyed only after this has run.
  void TearDown() override {
    ResetSaverGlobals();
    platform::testing::ResetLayer();
  }

  // A control.ini holding the saver's section with these lines, and
  // MaxStrings 1 unless the lines say otherwise.
  void WriteSection(const std::string& lines) {
    // Replaces the whole file. Without a MaxStrings line the load would count as a first run and
    // write the count itself. "Elapse=3\n" becomes the header, MaxStrings=1, then Elapse=3.
    // String0 is not supplied, so a load may still add that key.
    windir.Write(std::string("[") + kSection + "]\n" +
                 (lines.find("MaxStrings=") == std::string::npos ? "MaxStrings=1\n" : "") + lines);
  }
  // Turns the loaded record back into an "Attr" line, so one string comparison covers thirteen
  // font numbers and three colours. The casts keep only the low byte of each colour: a Green of
  // 300 would show as 44, so tests of wider colours must read the fields themselves.
  std::string Attr() const {
    char line[128];
    FormatAttrLine(line, sizeof line, g_Saver.settings.Font, static_cast<BYTE>(g_Saver.settings.Red),
                   static_cast<BYTE>(g_Saver.settings.Green), static_cast<BYTE>(g_Saver.settings.Blue));
    return line;
  }

  TempWindir windir;
};

// The same sixteen numbers as the line "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255". The face name
// is checked apart because it is stored under its own "Font" key.
void ExpectDefaultFontAndColour(const SaverSettings& s) {
  EXPECT_STREQ(s.Font.lfFaceName, "Arial");
  EXPECT_EQ(s.Font.lfHeight, -19);
  EXPECT_EQ(s.Font.lfWidth, 0);
  EXPECT_EQ(s.Font.lfEscapement, 0);
  EXPECT_EQ(s.Font.lfOrientation, 0);
  EXPECT_EQ(s.Font.lfWeight, 400);
  EXPECT_EQ(s.Font.lfItalic, 255);
  EXPECT_EQ(s.Font.lfUnderline, 0);
  EXPECT_EQ(s.Font.lfStrikeOut, 0);
  EXPECT_EQ(s.Font.lfCharSet, 0);
  EXPECT_EQ(s.Font.lfOutPrecision, 3);
  EXPECT_EQ(s.Font.lfClipPrecision, 2);
  EXPECT_EQ(s.Font.lfQuality, 1);
  EXPECT_EQ(s.Font.lfPitchAndFamily, 34);
  EXPECT_EQ(s.Red, 0);
  EXPECT_EQ(s.Green, 0);
  EXPECT_EQ(s.Blue, 255);
}

TEST_F(Settings, ResourceStringsHoldTheTableTexts) {
  const ResourceStrings& r = g_Saver.strings;
  EXPECT_STREQ(g_Saver.state.sectionName, kSection);
  EXPECT_STREQ(r.pwProtectedKey, "PWProtected");
  EXPECT_STREQ(r.iniFile, "control.ini");
  EXPECT_STREQ(r.passwordSection, "ScreenSaver");
  EXPECT_STREQ(r.passwordKey, "Password");
  EXPECT_STREQ(r.changePasswordCaption, "Change Password");
  EXPECT_STREQ(r.passwordHelpFile, "control.hlp");
  // The searched piece spans the line break, so it matches only if the loaded text holds two real
  // newline characters there.
  EXPECT_NE(std::string(r.passwordsDiffer).find("do not match.\n\nTry again."), std::string::npos);
  EXPECT_NE(std::string(r.oldPasswordWrong).find("not correct.\n\nCheck"), std::string::npos);
  EXPECT_NE(std::string(r.helpNoMemory).find("start Help.\n\nQuit"), std::string::npos);
}

TEST_F(Settings, FirstRunGivesTheDefaultsAndWritesExactlyTwoKeys) {
  LoadSaverSettings();
  const SaverSettings& s = g_Saver.settings;
  ExpectDefaultFontAndColour(s);
  EXPECT_EQ(s.Elapse, 1);
  EXPECT_EQ(s.PWProtected, 0);
  EXPECT_EQ(s.Movement, 300);
  EXPECT_EQ(s.String, 2009);
  EXPECT_EQ(s.MaxStrings, 1);
  EXPECT_EQ(s.DispDur, 6);
  EXPECT_EQ(s.Selected, 0);
  EXPECT_EQ(s.FromHr, 12);
  EXPECT_EQ(s.FromMin, 0);
  EXPECT_EQ(s.ToHr, 1);
  EXPECT_EQ(s.ToMin, 0);
  EXPECT_EQ(s.FromAmPm, 1000);
  EXPECT_EQ(s.ToAmPm, 1003);
  EXPECT_EQ(s.Enable, 0);
  EXPECT_STREQ(s.TimedText, "");
  // Comparing the whole file shows that the other defaults stay in memory only; a third key
  // written by the load would fail here.
  EXPECT_EQ(windir.Read(), "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=The Pellimar Series\n");
  EXPECT_EQ(windir.Mode(), 0600);
}

TEST_F(Settings, FirstRunKeepsWhatOthersStoredInTheFile) {
  const std::string others = "[ScreenSaver]\r\nPassword=Xy\r\n; theirs\r\n";
  windir.Write(others);
  LoadSaverSettings();
  // The new section follows the file's own CRLF line ends and is set off by one blank line; the
  // bytes before it stay as they were.
  EXPECT_EQ(windir.Read(), others + "\r\n[ScreenSaver.strolla2]\r\nMaxStrings=1\r\nString0=The Pellimar Series\r\n");
}

TEST_F(Settings, AMaxStringsThatIsNoUsableNumberIsAFirstRunThatKeepsTheText) {
  // 65536 and 4294967296 are here because their low 16 bits are all zero, so in a 16-bit count
  // they look like 0. The last entry, an empty string, leaves the key out altogether.
  for (const char* stored : {"MaxStrings=0\n", "MaxStrings=\n", "MaxStrings=none\n", "MaxStrings=00\n",
                             "MaxStrings=65536\n", "MaxStrings=4294967296\n", ""}) {
    windir.Write(std::string("[ScreenSaver.strolla2]\n") + stored + "String0=Mine\nString1=Other\nElapse=9\n");
    LoadSaverSettings();
    EXPECT_EQ(g_Saver.settings.MaxStrings, 1) << stored;
    EXPECT_EQ(g_Saver.settings.Elapse, 9);
    // A hand-edited count must not cost the user the text: only the count is written.
    const std::string count = *stored != '\0' ? "" : "MaxStrings=1\n";
    // An existing MaxStrings line is replaced where it stands, while a missing one is added after
    // the section's last line. That is why the expected count appears at the top in one case and
    // at the end in the other.
    EXPECT_EQ(windir.Read(), std::string("[ScreenSaver.strolla2]\n") + (*stored != '\0' ? "MaxStrings=1\n" : "") +
                                 "String0=Mine\nString1=Other\nElapse=9\n" + count)
        << stored;
  }
}

// A first run whose second write failed (a full disk) is completed by the
// next run: the text is not lost for good.
TEST_F(Settings, AFirstRunCutShortIsCompletedByTheNext) {
  // Lets one write through and fails the next. The count is written before the text, so the file
  // is left with MaxStrings but no String0; -1 then lifts the limit for the second load.
  platform::testing::TestSeams().profileWritesLeft = 1;
  LoadSaverSettings();
  platform::testing::TestSeams().profileWritesLeft = -1;
  // Clears the record so that the count checked below comes from the second load and not from the
  // first.
  g_Saver.settings = SaverSettings{};
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.MaxStrings, 1);
  char text[128];
  GetPrivateProfileString(kSection, "String0", "", text, sizeof text, "control.ini");
  EXPECT_STREQ(text, kFirstRunText);

  // The same half-finished state written by hand: a valid count alone must not stop the load from
  // adding the missing text.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\n");
  LoadSaverSettings();
  GetPrivateProfileString(kSection, "String0", "", text, sizeof text, "control.ini");
  EXPECT_STREQ(text, kFirstRunText);

  // An empty text the user chose stays empty.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=\n");
  // The key is present though its value is empty, and presence is what counts: only an absent
  // String0 is filled in.
  LoadSaverSettings();
  EXPECT_EQ(windir.Read(), "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=\n");
}

TEST_F(Settings, ALaterRunWritesNothing) {
  // Section and key are stored in another letter case than the program uses. They must still be
  // found, or the load would take this for a first run and add a second section.
  const std::string file = "[screensaver.STROLLA2]\nmaxstrings=3\nString0=a\nString1=b\nString2=c\n";
  windir.Write(file);
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.MaxStrings, 3);
  EXPECT_EQ(windir.Read(), file);
}

TEST_F(Settings, AFailedFirstRunWriteIsSilent) {
  platform::testing::TestSeams().failProfileWrite = true;
  LoadSaverSettings();
  // The count in memory does not depend on the write having worked, so the saver can still run
  // with its one default text.
  EXPECT_EQ(g_Saver.settings.MaxStrings, 1);
  EXPECT_FALSE(windir.Exists("control.ini"));
}

TEST_F(Settings, StoredValuesArePassedOnUnchecked) {
  WriteSection(
      "Elapse=99\nPWProtected=1\nMovement=304\nString=2010\nDispDur=120\nSelected=7\nFromHr=13\nFromMin=75\n"
      "ToHr=0\nToMin=5\nFromAmPm=1001\nToAmPm=-1\nEnable=2\nTimedText=  Lunch \xC3\xA9t\xC3\xA9  \n");
  LoadSaverSettings();
  const SaverSettings& s = g_Saver.settings;
  EXPECT_EQ(s.Elapse, 99);
  EXPECT_EQ(s.PWProtected, 1);
  EXPECT_EQ(s.Movement, 304);
  EXPECT_EQ(s.String, 2010);
  EXPECT_EQ(s.DispDur, 120);
  EXPECT_EQ(s.Selected, 7);
  EXPECT_EQ(s.FromHr, 13);
  EXPECT_EQ(s.FromMin, 75);
  EXPECT_EQ(s.ToHr, 0);
  EXPECT_EQ(s.ToMin, 5);
  EXPECT_EQ(s.FromAmPm, 1001);
  // The stored -1 lands in an unsigned 16-bit field: 65536 - 1 = 65535.
  EXPECT_EQ(s.ToAmPm, 65535);
  EXPECT_EQ(s.Enable, 2);
  // Blanks around the value are dropped when the profile line is read, while the non-ASCII bytes
  // inside it pass through unchanged.
  EXPECT_STREQ(s.TimedText, "Lunch \xC3\xA9t\xC3\xA9");
}

// Every row of the table: an absent key reads as its default, and a stored
// number at the ends of its range or just outside, or a text of its full
// length or one more, reaches the record as the file holds it (the dialogs
// decide what to make of it).
TEST_F(Settings, EveryKeyOfTheTableLoadsItsDefaultAndItsRangesEdgesUnchecked) {
  for (const SettingRow& row : kSettings) {
    // MaxStrings cannot follow the unchecked rule tested here, since a stored 0 is turned into 1;
    // the attribute line holds many values and has neither a single number nor a text to compare.
    if (row.kind == SettingKind::AttrLine || row.number == &SaverSettings::MaxStrings) continue;  // tested above
    WriteSection("");
    LoadSaverSettings();
    if (row.kind == SettingKind::Text) {
      EXPECT_STREQ(row.text(g_Saver.settings).data(), row.fallbackText) << row.key;
      // Length 0 stores the key with an empty value, which must load as empty and not as the
      // fallback. With a high of 31, the 32-letter text must load as its first 31 letters.
      for (const std::size_t length : {std::size_t{0}, std::size_t{row.high}, std::size_t{row.high} + 1u}) {
        WriteSection(std::string(row.key) + "=" + std::string(length, 't') + "\n");
        LoadSaverSettings();
        const std::string expected(std::min<std::size_t>(length, row.high), 't');
        EXPECT_EQ(std::string(row.text(g_Saver.settings).data()), expected) << row.key << " of " << length;
      }
      continue;
    }
    EXPECT_EQ(g_Saver.settings.*row.number, row.fallback) << row.key;
    std::vector<unsigned> values{row.low, row.high};
    // Without this guard a low of 0 would wrap round to the largest unsigned value.
    if (row.low > 0) values.push_back(row.low - 1u);
    // One past 0xFFFF is 65536, which does not fit the 16-bit field and could not compare equal
    // after loading.
    if (row.high < 0xFFFF) values.push_back(row.high + 1u);
    for (const unsigned value : values) {
      WriteSection(std::string(KeyName(row)) + "=" + std::to_string(value) + "\n");
      LoadSaverSettings();
      EXPECT_EQ(g_Saver.settings.*row.number, value) << row.key;
    }
  }
}

TEST_F(Settings, EachLoadReadsTheFileAgain) {
  WriteSection("Elapse=3\nAttr=-12 0 0 0 700 0 0 0 0 3 2 1 34 255 0 0\n");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Elapse, 3);
  WriteSection("Elapse=4\nAttr=-30 0 0 0 400 0 0 0 0 3 2 1 34 0 255 0\n");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Elapse, 4);
  EXPECT_EQ(Attr(), "-30 0 0 0 400 0 0 0 0 3 2 1 34 0 255 0");
}

TEST_F(Settings, TheDefaultAttrLineRoundTrips) {
  LoadSaverSettings();
  EXPECT_EQ(Attr(), "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255");
  // As the configuration dialog stores it at OK, then a fresh load.
  WritePrivateProfileString(kSection, "Attr", Attr().c_str(), "control.ini");
  // The attribute line carries no face name, so the font is complete only when both keys are
  // saved.
  WritePrivateProfileString(kSection, "Font", g_Saver.settings.Font.lfFaceName, "control.ini");
  const SaverSettings before = g_Saver.settings;
  g_Saver.settings = SaverSettings{};
  LoadSaverSettings();
  // Compares every byte of the font record, including those after the end of the face name, so
  // both loads must fill the unused tail alike.
  EXPECT_EQ(std::memcmp(&before.Font, &g_Saver.settings.Font, sizeof before.Font), 0);
  ExpectDefaultFontAndColour(g_Saver.settings);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; expected is a full sixteen-number line even where stored holds
// fewer.
struct AttrCase {
  const char* name;
  const char* stored;    // the "Attr" value; nullptr: no key
  const char* expected;  // the line the loaded record gives
};

// googletest finds this overload by the argument's type and prints the name in failures instead of
// the struct's raw bytes.
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class AttrLines : public Settings, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(AttrLines, ReadAsTheLinesRulesSay) {
  const AttrCase& c = GetParam();
  // A null stored leaves the key out, while "" writes "Attr=" with nothing after it; both must
  // load the full defaults, blue included.
  WriteSection(c.stored != nullptr ? std::string("Attr=") + c.stored + "\n" : "");
  LoadSaverSettings();
  EXPECT_EQ(Attr(), c.expected);
}

// Byte fields keep the low 8 bits: 511 becomes 255 and 290 becomes 34. The first four fields keep
// 16 signed bits: 65517 - 65536 = -19, and 70000 - 65536 = 4464. An absent or blank value gives
// the default blue, but a value with text and no numbers leaves the colour at 0.
INSTANTIATE_TEST_SUITE_P(
    Values, AttrLines,
    ::testing::Values(AttrCase{"Absent", nullptr, "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255"},
                      AttrCase{"Empty", "", "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255"},
                      AttrCase{"OnlyBlanks", "   ", "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255"},
                      AttrCase{"AllSixteen", "-27 3 900 900 700 0 1 1 2 4 5 6 18 12 200 40",
                               "-27 3 900 900 700 0 1 1 2 4 5 6 18 12 200 40"},
                      AttrCase{"MoreThanSixteen", "-27 0 0 0 700 0 0 0 0 3 2 1 34 10 20 30 99 98",
                               "-27 0 0 0 700 0 0 0 0 3 2 1 34 10 20 30"},
                      AttrCase{"TextAfterTheNumbers", "-27 0 0 0 700 0 0 0 0 3 2 1 34 10 20 30 and more",
                               "-27 0 0 0 700 0 0 0 0 3 2 1 34 10 20 30"},
                      AttrCase{"LowBytesOfTheByteFields", "-19 0 0 0 400 256 511 -1 65536 3 2 1 290 0 0 255",
                               "-19 0 0 0 400 0 255 255 0 3 2 1 34 0 0 255"},
                      AttrCase{"SixteenBitFields", "65517 70000 -70000 32768 400 0 0 0 0 3 2 1 34 0 0 255",
                               "-19 4464 -4464 -32768 400 0 0 0 0 3 2 1 34 0 0 255"},
                      AttrCase{"HugeNumbersDoNotBreakIt", "99999999999999999999 0 0 0 400 0 0 0 0 3 2 1 34 0 0 255",
                               "-1 0 0 0 400 0 0 0 0 3 2 1 34 0 0 255"},
                      // Fewer numbers: the font takes the defaults for the rest, the colour
                      // keeps what it held (0 in a fresh run), so black here.
                      AttrCase{"FewerThanSixteen", "-40 0 0 0 700", "-40 0 0 0 700 255 0 0 0 3 2 1 34 0 0 0"},
                      AttrCase{"NotANumber", "big and bold", "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 0"},
                      AttrCase{"StopsAtTheFirstBadNumber", "-40 0 x 0 700 0 0 0 0 3 2 1 34 0 0 255",
                               "-40 0 0 0 400 255 0 0 0 3 2 1 34 0 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, ColourPositionsMissingKeepTheColourHeld) {
  g_Saver.settings.Red = 10;
  g_Saver.settings.Green = 20;
  g_Saver.settings.Blue = 30;
  // Fourteen numbers: thirteen for the font and one for red. Green and blue must keep what was set
  // above, so the load may not clear the record first.
  WriteSection("Attr=-19 0 0 0 400 255 0 0 0 3 2 1 34 77\n");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Red, 77);
  EXPECT_EQ(g_Saver.settings.Green, 20);
  EXPECT_EQ(g_Saver.settings.Blue, 30);
  WriteSection("Attr=-19 0 0 0 400 255 0 0 0 3 2 1 34 -1 300 5\n");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Red, -1);  // straight into the 16-bit colour
  EXPECT_EQ(g_Saver.settings.Green, 300);
  EXPECT_EQ(g_Saver.settings.Blue, 5);
}

TEST_F(Settings, AnyFaceTheFontChooserGivesSurvivesSaveAndReload) {
  const std::string face31 = "Liberation Sans Narrow Condensd";  // 31 characters: the field's room
  ASSERT_EQ(face31.size(), 31u);
  WriteSection("");
  WritePrivateProfileString(kSection, "Font", face31.c_str(), "control.ini");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Font.lfFaceName, face31);

  // 34 characters, three more than the field has room for beside its terminator.
  WriteSection("Font=" + face31 + "XYZ\n");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Font.lfFaceName, face31);  // cut to the field

  // A longer face cut at 31 characters just after a blank keeps the blank.
  const std::string cut = "Liberation Sans Narrow Condens ";
  ASSERT_EQ(cut.size(), 31u);
  // Saved through the profile call because a blank at the end of a hand-written line would be
  // trimmed on reading; the pair of write and read has to preserve it.
  WritePrivateProfileString(kSection, "Font", cut.c_str(), "control.ini");
  LoadSaverSettings();
  EXPECT_EQ(g_Saver.settings.Font.lfFaceName, cut);
}

TEST_F(Settings, TimedTextIsCutTo80) {
  WriteSection("TimedText=" + std::string(80, 'a') + "bcd\n");
  LoadSaverSettings();
  EXPECT_EQ(std::string(g_Saver.settings.TimedText), std::string(80, 'a'));
}

TEST_F(Settings, WriteIntSettingWritesUnsignedDecimal) {
  struct Case {
    std::uint16_t value;
    const char* text;
  };
  // The last row shows what a signed -1 turns into once converted to the unsigned parameter.
  for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{32767, "32767"}, Case{32768, "32768"}, Case{65535, "65535"},
                        Case{static_cast<std::uint16_t>(std::int16_t{-1}), "65535"}}) {
    WriteIntSetting(kSection, "Elapse", c.value);
    char text[40];
    GetPrivateProfileString(kSection, "Elapse", "", text, sizeof text, "control.ini");
    EXPECT_STREQ(text, c.text);
    // The default of 7 is none of the values in the table, so a key that was not written cannot
    // pass by accident.
    EXPECT_EQ(GetPrivateProfileInt(kSection, "Elapse", 7, "control.ini"), c.value);
  }
}

TEST_F(Settings, ADamagedFileLoadsAndLosesNothing) {
  // The length is given because the text holds a zero byte; without it the string would end after
  // "junk". The 12 counts three leading bytes, four letters, the zero, three more bytes and the
  // newline.
  std::string damaged("\xEF\xBB\xBFjunk\0\x01\x02\xFF\n", 12);
  damaged += "Elapse=8\n";  // outside any section: not ours
  damaged += "[ScreenSaver.strolla2]\r\nElapse=abc\r\nMovement=-3\r\n";
  // A single line of over a million bytes, placed before the section's end, so the insertion of
  // the new keys has to get past it intact.
  damaged += "Huge=" + std::string(1 << 20, '\xFE') + "\r\n";
  damaged += "[ScreenSaver.strolla2]\r\nDispDur=9\r\nTimedText=no newline";
  windir.Write(damaged);
  LoadSaverSettings();
  const SaverSettings& s = g_Saver.settings;
  // A key that is present but not numeric gives 0; the default of 1 is only for an absent key.
  EXPECT_EQ(s.Elapse, 0);        // not a number
  EXPECT_EQ(s.Movement, 65533);  // -3 in 16 bits
  EXPECT_EQ(s.DispDur, 6);       // a duplicate section is not looked into
  // The text stands only in the second section of the same name, so the default applies.
  EXPECT_STREQ(s.TimedText, "");
  EXPECT_EQ(s.MaxStrings, 1);
  ExpectDefaultFontAndColour(s);
  // The first run's two keys went into the first saver section, after its
  // last line; every other byte is where it was.
  const std::string after = windir.Read();
  // Only the second header is directly followed by DispDur, so this finds where the first saver
  // section ends, the place where the two new keys are expected.
  const std::size_t at = damaged.find("[ScreenSaver.strolla2]\r\nDispDur");
  EXPECT_TRUE(strolla2_test::SameBytes(
      after, damaged.substr(0, at) + "MaxStrings=1\r\nString0=The Pellimar Series\r\n" + damaged.substr(at)));
}

}  // namespace
