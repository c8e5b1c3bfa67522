// The change-password dialog, opened from the configuration dialog's
// "Set Password..." and driven with real keys and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "password/encoding.h"
#include "platform/help/help.h"
#include "platform/testing/testing.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;
using namespace change_password_ids;

// Drives the change-password dialog from the configuration dialog, with a settings file that Store
// prepares first. Each script opens the dialog with the click below, types into it and then closes
// both dialogs, so most scripts end with two closing steps. Probes registered beforehand record
// the enabled controls, the default button and the focus as one Shape, or the message box on show,
// and the checks follow when the run returns. Id 109 is the opening button in the configuration
// dialog and the Help button once the password dialog is up.
constexpr char kOpen[] = "click-id 109\n";

// EncodePassword works in place, so the text is first copied into a buffer of its own. The
// password and its terminator must fit in kPasswordBufferSize.
std::string Encoded(const char* password) {
  char text[kPasswordBufferSize] = {};
  lstrcpy(text, password);
  EncodePassword(text);
  return text;
}

// The answer to DM_GETDEFID carries the button's id in its low word and a flag in its high word,
// so the high word is cut off.
int DefaultId() { return LOWORD(SendMessage(GetActiveWindow(), DM_GETDEFID, 0, 0)); }

// The dialog's state at one moment, compared as a whole. ShapeNow, kWithout and kWith fill it by
// position, so a change in the order of the fields must be made in all three.
struct Shape {
  bool oldField, oldLabel, newField, newLabel, retypeField, retypeLabel, ok;
  int defaultId;
  int focus;
  friend bool operator==(const Shape&, const Shape&) = default;
};
// googletest finds this by the type's namespace and uses it when a comparison fails. Field and
// label are printed as a pair of digits: kWithout reads "old 00 new 11 retype 11 ok 0 default 2",
// then the focus.
void PrintTo(const Shape& s, std::ostream* os) {
  *os << "old " << s.oldField << s.oldLabel << " new " << s.newField << s.newLabel << " retype " << s.retypeField
      << s.retypeLabel << " ok " << s.ok << " default " << s.defaultId << " focus " << s.focus;
}
Shape ShapeNow() {
  return {Enabled(kOld),         Enabled(kOldLabel), Enabled(kNew), Enabled(kNewLabel),      Enabled(kRetype),
          Enabled(kRetypeLabel), Enabled(IDOK),      DefaultId(),   GetDlgCtrlID(GetFocus())};
}

class ChangePassword : public SetupFixture {
 protected:
  // Writes the settings that a run starts from. A null password still writes the key, with nothing
  // after "=". The password belongs to [ScreenSaver], apart from the saver's own section.
  void Store(const char* password) {
    windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n\n[ScreenSaver]\nPassword=" +
                 (password != nullptr ? Encoded(password) : std::string()) + "\n");
  }
  std::string Stored() const { return Key("Password", "ScreenSaver"); }
};

// The dialog as it opens without a stored password: the old field is off, OK is off, and Cancel is
// the default until something is typed.
constexpr Shape kWithout{false, false, true, true, true, true, false, IDCANCEL, kNew};
// With a stored password only the old field is open. OK is on from the start, so an empty old
// password can be submitted and has to be refused.
constexpr Shape kWith{true, true, false, false, false, false, true, IDOK, kOld};

TEST_F(ChangePassword, WithoutAStoredPasswordOnlyTheNewFieldsServeUntilOneIsTyped) {
  Store(nullptr);
  std::vector<Shape> shapes;
  // Snapshots are collected in script order, so one comparison of the vector checks the whole
  // sequence.
  probes["shape"] = [&] { shapes.push_back(ShapeNow()); };
  int limit = 0;
  probes["limit"] = [&] { limit = GetWindowTextLength(Item(kNew)); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe shape\ntype a\nprobe shape\nkey Backspace\nprobe shape\n" +
                     "type abcdefghijklmnopqrstuvwxyz\nprobe limit\n" +
                     "key Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\n"
                     // Enter is Cancel while the new field is empty.
                     "key Return\nkey Escape\n"),
            1);
  // One typed character switches OK on and makes it the default; the rest stays, and deleting the
  // character must bring back kWithout exactly.
  Shape typed = kWithout;
  typed.ok = true;
  typed.defaultId = IDOK;
  EXPECT_EQ(shapes, (std::vector<Shape>{kWithout, typed, kWithout}));
  EXPECT_EQ(limit, 20);
  EXPECT_EQ(Stored(), "");
  // This proves that Enter closed the dialog. If it had done nothing, Escape would have closed the
  // password dialog, and the configuration dialog would have waited on an empty script.
  EXPECT_FALSE(ScriptRanOut());
}

TEST_F(ChangePassword, WithAStoredPasswordTheOldOneComesFirst) {
  Store("secret");
  std::vector<Shape> shapes;
  probes["shape"] = [&] { shapes.push_back(ShapeNow()); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe shape\ntype s\nprobe shape\nkey Backspace\nprobe shape\n" +
                     "key Escape\nkey Escape\n"),
            1);
  Shape typed = kWith;
  // Typing the old password opens the two new fields and their labels, while OK, the default
  // button and the focus stay as they were.
  typed.newField = typed.newLabel = typed.retypeField = typed.retypeLabel = true;
  EXPECT_EQ(shapes, (std::vector<Shape>{kWith, typed, kWith}));
}

TEST_F(ChangePassword, EachFieldTakesAtMostTwentyCharacters) {
  Store("secret");
  std::vector<int> lengths;
  probes["limits"] = [&] {
    for (int id : {kOld, kNew, kRetype}) lengths.push_back(GetWindowTextLength(Item(id)));
  };
  const std::string typed = "type abcdefghijklmnopqrstuvwxyz\n";
  // The old field has to be filled first, since the other two are disabled while it is empty. 26
  // letters go into each, and 20 must remain.
  EXPECT_EQ(RunSetup(std::string(kOpen) + typed + "focus-id 105\n" + typed + "focus-id 106\n" + typed +
                     "probe limits\nkey Escape\nkey Escape\n"),
            1);
  EXPECT_EQ(lengths, (std::vector<int>{20, 20, 20}));
}

TEST_F(ChangePassword, SetChangeAndRemoveAPassword) {
  Store(nullptr);
  // The two new entries differ in case and are still accepted as equal. OK stores the password at
  // once, although Escape then cancels the configuration dialog.
  EXPECT_EQ(RunSetup(std::string(kOpen) + "type Secret\nfocus-id 106\ntype SECRET\nclick-id 1\nkey Escape\n"), 1);
  EXPECT_EQ(lstrcmpi(Stored().c_str(), Encoded("secret").c_str()), 0);
  EXPECT_TRUE(PasswordMatches("sEcReT", Stored().c_str()));
  EXPECT_EQ(Key("PWProtected"), "1");  // the configuration dialog was cancelled: its keys stay as they were

  // This run builds on the password stored by the one before. Return is OK in the password dialog,
  // and the click on 1 is OK in the configuration dialog.
  EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "type SECRET\nfocus-id 105\ntype other\nfocus-id 106\ntype Other\n" +
                          "key Return\nclick-id 1\n"),
            1);
  EXPECT_TRUE(PasswordMatches("OTHER", Stored().c_str()));

  // The right old password and both new fields left empty remove it.
  EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "type other\nclick-id 1\nclick-id 1\n"), 1);
  EXPECT_EQ(Stored(), "");
  // Removal empties the value but keeps the key, which is looked for in the raw text of the file.
  EXPECT_NE(Ini().find("Password=\n"), std::string::npos) << Ini();
}

TEST_F(ChangePassword, AWrongOldPasswordIsRefusedFirstAndEmptiesEveryField) {
  Store("secret");
  // The script types an x into the old field to open the new ones, fills those, then goes back and
  // deletes the x. After that the old field holds either a wrong password or nothing, and both
  // must be refused.
  for (const char* typedOld : {"wrong", ""}) {
    ShownBox box;
    Shape after{};
    std::vector<std::string> fields;
    probes["box"] = [&] { box = MessageBoxShown(); };
    // Runs after Return has closed the message box, when the dialog should have cleared itself.
    probes["after"] = [&] {
      after = ShapeNow();
      fields = {TextOf(Item(kOld)), TextOf(Item(kNew)), TextOf(Item(kRetype))};
    };
    // The new passwords differ too: only the old password's message comes.
    std::string script = std::string(kOpen) + "type x\n" + "focus-id 105\ntype new1\nfocus-id 106\ntype new2\n" +
                         "focus-id 104\nkey Backspace\n" +
                         (typedOld[0] != '\0' ? std::string("type ") + typedOld + "\n" : "") +
                         "click-id 1\nprobe box\nkey Return\nprobe after\nkey Escape\nkey Escape\n";
    EXPECT_EQ(RunSetupAgain(script), 1) << typedOld;
    EXPECT_EQ(box.text,
              "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.");
    EXPECT_EQ(box.caption, "Change Password");
    EXPECT_EQ(box.icon, LoadIcon(0, IDI_HAND));
    EXPECT_EQ(after, kWith) << typedOld;
    EXPECT_EQ(fields, (std::vector<std::string>{"", "", ""}));
    // A refusal leaves the stored password alone, so the second pass starts from the same file.
    EXPECT_TRUE(PasswordMatches("secret", Stored().c_str()));
  }
}

TEST_F(ChangePassword, NewPasswordsThatDifferAreRefused) {
  Store(nullptr);
  ShownBox box;
  Shape after{};
  std::vector<std::string> fields;
  probes["box"] = [&] { box = MessageBoxShown(); };
  probes["after"] = [&] {
    after = ShapeNow();
    fields = {TextOf(Item(kNew)), TextOf(Item(kRetype))};
  };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "type one\nfocus-id 106\ntype two\nclick-id 1\nprobe box\nkey Return\n" +
                     "probe after\nkey Escape\nkey Escape\n"),
            1);
  EXPECT_EQ(box.text, "The values for New Password and Retype New Password do not match.\n\nTry again.");
  EXPECT_EQ(box.caption, "Change Password");
  EXPECT_EQ(box.icon, LoadIcon(0, IDI_HAND));
  // Emptying the fields must also take back what typing had changed: OK is off, Cancel is the
  // default, and the focus is in the new field.
  EXPECT_EQ(after, kWithout);
  EXPECT_EQ(fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Stored(), "");
}

TEST_F(ChangePassword, HelpAndF1OpenContext9000AndEndingTheDialogQuitsHelp) {
  Store(nullptr);
  HWND dialog = 0;
  probes["dialog"] = [&] { dialog = GetActiveWindow(); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe dialog\nkey F1\nclick-id 109\nkey Escape\n" + kOpen +
                     "key Escape\nkey Escape\n"),
            1);
  // Two requests, from F1 and from the Help button, then one quit for each of the two times the
  // dialog was cancelled.
  ASSERT_EQ(HelpCalls().size(), 4u);
  for (int i = 0; i < 2; ++i) {
    // Help belongs to the password dialog, whose handle the probe noted while it was active, and
    // not to the configuration dialog behind it.
    EXPECT_EQ(HelpCalls()[i].owner, dialog);
    EXPECT_EQ(HelpCalls()[i].file, "control.hlp");
    EXPECT_EQ(HelpCalls()[i].command, HELP_CONTEXT);
    EXPECT_EQ(HelpCalls()[i].data, 9000u);
  }
  // Cancel quits help; so does the next opening's Cancel, without help asked for there.
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(HelpCalls()[i].file, "control.hlp");
    EXPECT_EQ(HelpCalls()[i].command, HELP_QUIT);
    EXPECT_EQ(HelpCalls()[i].data, 0u);
  }
  EXPECT_EQ(g_Saver.passwordHelpShown, 1);

  // A successful OK quits help too.
  EXPECT_EQ(RunSetupAgain(std::string(kOpen) + "type a\nfocus-id 106\ntype a\nclick-id 1\nkey Escape\n", true), 1);
  // This run asks for no help, so the single quit recorded can come only from the accepted
  // password.
  ASSERT_EQ(HelpCalls().size(), 1u);
  EXPECT_EQ(HelpCalls()[0].command, HELP_QUIT);
}

TEST_F(ChangePassword, HelpThatCannotStartSaysSoAndIsNotQuit) {
  Store(nullptr);
  HelpAnswer() = FALSE;
  ShownBox box;
  probes["box"] = [&] { box = MessageBoxShown(); };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "click-id 109\nprobe box\nkey Return\nkey Escape\nkey Escape\n"), 1);
  EXPECT_EQ(box.caption, "Strolla2");
  EXPECT_EQ(box.text,
            "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then "
            "try again.");
  EXPECT_EQ(box.icon, 0);
  EXPECT_EQ(g_Saver.passwordHelpShown, 0);
  // The one call is the request that failed. passwordHelpShown stayed 0, and cancelling then sends
  // no quit.
  ASSERT_EQ(HelpCalls().size(), 1u);  // no HELP_QUIT
}

}  // namespace

namespace {

// The real help system behind the dialog: its window comes and goes with the dialog.
TEST_F(ChangePassword, TheRealHelpWindowOpensOnHelpAndQuitsWithTheDialog) {
  Store(nullptr);
  // Without a replacement function the request goes on to the platform's own help window.
  platform::testing::TestSeams().winHelp = nullptr;
  bool shown = false;
  bool gone = false;
  probes["help"] = [&] {
    HWND help = FindWindow("HelpWindow", nullptr);
    shown = help != 0 && GetActiveWindow() == help;
    // Back to the password dialog, which the help window stands beside, and Esc there.
    SetActiveWindow(FindWindow(nullptr, "Change Password"));
    // The rest of the script is fed from inside the probe, after the password dialog has been made
    // active, so that Escape goes there and not to the help window.
    host->Feed("key Escape\nprobe after\nkey Escape\n");
  };
  // Runs between the two Escapes, with the configuration dialog still open. Help must therefore
  // have gone with the password dialog and not with the end of the program.
  probes["after"] = [&] { gone = FindWindow("HelpWindow", nullptr) == 0; };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "click-id 109\nprobe help\n"), 1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(gone);
  EXPECT_EQ(g_Saver.passwordHelpShown, 1);

  // A help window that cannot be made: message 1008.
  UseHost({});
  // The first half left passwordHelpShown at 1, while the last check below expects 0.
  ResetSaver();
  platform::testing::TestSeams().winHelp = nullptr;
  std::string caption;
  probes["box"] = [&] { caption = TextOf(GetActiveWindow()); };
  // The failure is switched on from the script once the password dialog is open, just before the
  // click on Help.
  probes["seam"] = [&] { platform::testing::TestSeams().failHelpWindow = true; };
  EXPECT_EQ(RunSetup(std::string(kOpen) + "probe seam\nclick-id 109\nprobe box\nkey Return\nkey Escape\nkey Escape\n"),
            1);
  EXPECT_EQ(caption, "Strolla2");
  EXPECT_EQ(g_Saver.passwordHelpShown, 0);
}

}  // namespace
