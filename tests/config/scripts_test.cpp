// Texts in every script, through the set-up dialog and control.ini.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;
using namespace config_ids;

// Sends sample texts through the set-up dialog and control.ini and compares the bytes at each end.
// Texts() supplies the samples; the tests write or type each one, read the list or the edit field
// from a probe while the dialog is open, and then read the file with Ini or Key. DefaultFile has
// to run first where a test edits or restores the defaults, since it is what creates that file.
// The last tests go beyond plain storage: how much Backspace removes, what the length limit
// counts, and whether letter case matters when the saver asks for a password.
struct ScriptText {
  const char* name;
  std::string text;  // UTF-8
};

const std::vector<ScriptText>& Texts() {
  static const std::vector<ScriptText> texts = {
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80"},
      {"polish", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84"},
      {"greek", "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xB1 \xCF\x83\xCE\xBF\xCF\x85 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5"},
      {"cjk", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C"},
      {"emoji", "Emoji \xF0\x9F\x99\x82\xF0\x9F\x8E\x89 end"},
      {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85"},
      {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"},
      {"devanagari",
       "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
       "\xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE"},
      {"combining", "Cafe\xCC\x81 a\xCC\x8A"},
      {"zwj family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 family"},
      {"flag", "Flag \xF0\x9F\x87\xB5\xF0\x9F\x87\xB1"},
      {"mixed ltr rtl", "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 123"},
      {"windows-1252", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x93 \xE2\x80\x9Cquotes\xE2\x80\x9D \xE2\x82\xAC"},
  };
  return texts;
}

// Reads the list box of the open dialog, so it is called from a probe. The buffer has one byte
// more than LB_GETTEXTLEN reports, for the terminator; the text is then cut at the first NUL,
// because that length may be larger than the text itself.
std::vector<std::string> ListItems() {
  std::vector<std::string> items;
  const auto count = static_cast<int>(SendMessage(Item(kTextList), LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string text(
        static_cast<std::size_t>(SendMessage(Item(kTextList), LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
    SendMessage(Item(kTextList), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.find('\0'));
    items.push_back(text);
  }
  return items;
}

class Scripts : public SetupFixture {
 protected:
  // control.ini as an OK on the defaults leaves it.
  std::string DefaultFile() {
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning a string
    // cannot do.
    EXPECT_EQ(RunSetup("click-id 1\n"), 1);
    return Ini();
  }
  // Saver mode on a fresh host, as a new process would run it.
  int RunSaverAgain(const std::string& script) {
    // The new host must be in place before Feed, or the script would go to the one just replaced.
    UseHost({});
    ResetSaver();
    host->Feed(script);
    // WinMain takes a pointer to non-const characters, which a string literal does not convert to.
    char saver[] = "/s";
    return WinMain(platform::kModuleInstance, 0, saver, SW_SHOWNORMAL);
  }
  std::string EditText() const { return TextOf(Item(kEditText)); }
};

const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlag = "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1";

TEST_F(Scripts, AHandWrittenUtf8FileSurvivesAnUntouchedOkByteForByte) {
  const std::string defaults = DefaultFile();
  const std::string first = "String0=The Pellimar Series\n";
  // The replace below throws when find gives npos, so the test stops here if the line is missing.
  ASSERT_NE(defaults.find(first), std::string::npos) << defaults;
  for (const ScriptText& t : Texts()) {
    std::string file = defaults;
    file.replace(file.find(first), first.size(), "String0=" + t.text + "\nTimedText=" + t.text + "\n");
    // The text also goes into a comment line and a foreign section, as key and value, so the
    // comparison covers lines the dialog has no setting for.
    file = "; " + t.text + "\n" + file + "\n[Notes]\n" + t.text + "=" + t.text + "\n";
    windir.Write(file);
    std::vector<std::string> shown;
    probes["list"] = [&] { shown = ListItems(); };
    EXPECT_EQ(RunSetupAgain("probe list\nclick-id 1\n"), 1) << t.name;
    EXPECT_EQ(shown, std::vector<std::string>{t.text}) << t.name;
    EXPECT_EQ(Ini(), file) << t.name;
  }
}

TEST_F(Scripts, ATextTypedAndAddedIsStoredInUtf8AndShownAgain) {
  const std::string defaults = DefaultFile();
  for (const ScriptText& t : Texts()) {
    windir.Write(defaults);
    std::string typed;
    probes["typed"] = [&] { typed = EditText(); };
    EXPECT_EQ(RunSetupAgain("focus-id 2019\ntype " + t.text + "\nprobe typed\nclick-id 2021\nclick-id 1\n"), 1)
        << t.name;
    EXPECT_EQ(typed, t.text) << t.name;
    const std::string file = Ini();
    // The key is left open because the sorted list decides whether the new text becomes String0 or
    // String1.
    EXPECT_NE(file.find("=" + t.text + "\n"), std::string::npos) << t.name << "\n" << file;
    EXPECT_EQ(Key("MaxStrings"), "2") << t.name;
    std::vector<std::string> shown;
    probes["list"] = [&] { shown = ListItems(); };
    EXPECT_EQ(RunSetupAgain("probe list\nkey Escape\n"), 1) << t.name;
    EXPECT_NE(std::find(shown.begin(), shown.end(), t.text), shown.end()) << t.name;
  }
}

TEST_F(Scripts, BackspaceAfterAZwjSequenceRemovesAllOfIt) {
  std::vector<std::string> field;
  probes["field"] = [&] { field.push_back(EditText()); };
  EXPECT_EQ(RunSetup("focus-id 2019\ntype ab" + kFamily + "\nprobe field\nkey Backspace\nprobe field\n" +
                     "key Backspace\nprobe field\nkey Escape\n"),
            1);
  // One Backspace takes all 18 bytes of kFamily; the second takes only the b, as for ordinary
  // letters.
  EXPECT_EQ(field, (std::vector<std::string>{"ab" + kFamily, "ab", "a"}));
}

TEST_F(Scripts, TheTimedTextsEightyCharactersCountAFlagAsOne) {
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\n");
  // 79 letters and the flag's 8 bytes make 80 characters, so b and c fall beyond the limit; 87
  // bytes are stored.
  const std::string typed = std::string(79, 'a') + kFlag + "bc";
  EXPECT_EQ(RunSetup("click-id 2023\nfocus-id 103\ntype " + typed + "\nclick-id 1\nkey Escape\n"), 1);
  EXPECT_EQ(Key("TimedText"), std::string(79, 'a') + kFlag);
}

TEST_F(Scripts, ACyrillicPasswordSetInSetUpUnlocksTheSaverInEitherCase) {
  const std::string lower = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // пароль
  const std::string upper = "\xD0\x9F\xD0\x90\xD0\xA0\xD0\x9E\xD0\x9B\xD0\xAC";  // ПАРОЛЬ
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n");
  EXPECT_EQ(RunSetup("click-id 109\ntype " + lower + "\nfocus-id 106\ntype " + upper + "\nclick-id 1\nkey Escape\n"),
            1);
  const std::string stored = Key("Password", "ScreenSaver");
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find(lower), std::string::npos);                              // never as typed
  const std::string mixed = "\xD0\x9F\xD0\xB0\xD0\xA0\xD0\xBE\xD0\x9B\xD1\x8C";  // ПаРоЛь
  for (const std::string& typed : {upper, lower, mixed}) {
    EXPECT_EQ(RunSaverAgain("move 100 100\nmove 110 100\ntype " + typed + "\nkey Return\n"), 0) << typed;
  }
  // A wrong one is refused: the notice comes up and the script runs out.
  EXPECT_NE(RunSaverAgain("move 100 100\nmove 110 100\ntype " + lower.substr(0, 10) + "\nkey Return\n"), 0);
}

}  // namespace
