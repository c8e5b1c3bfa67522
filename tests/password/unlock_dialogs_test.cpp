// The unlock prompt and the incorrect-password notice, driven through the
// headless host with real keys and clicks over the real saver window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "password/encoding.h"
#include "password/unlock_dialogs.h"
#include "platform/controls/controls.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/script_probe.h"
#include "tests/support/temp_dir.h"
#include "wake_up/wake_up.h"

namespace {

// Runs the real saver through WinMain in the test's own process and checks how the password prompt
// guards its end. Protect writes the flag and the encoded password to control.ini, then RunSaver
// feeds a script and returns when the saver ends or the script is used up. The return value 0
// means that the saver ended, while ScriptRanOut tells that it was still running. Probes look at
// the windows and at the global g_Saver while the run is under way. A test that runs the saver
// more than once needs a new host and a fresh SaverState before each further run.
std::string ClassOf(HWND hwnd) {
  char name[32] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// The saver keeps its state in globals, so they are reset both before and after a test; otherwise
// one test's flags would reach the next.
class Unlock : public ProbeFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ResetSaverGlobals();
  }
  void TearDown() override {
    ResetSaverGlobals();
    HeadlessFixture::TearDown();
  }

  // Stores a password and says whether it is asked for. The two settings are independent: with the
  // flag at 0 the password is still written. Encoding happens in place, so a local copy is used,
  // and text too long for the buffer is cut.
  void Protect(const char* password, int protectedFlag = 1) {
    char encoded[kPasswordBufferSize] = {};
    std::snprintf(encoded, sizeof encoded, "%s", password);
    EncodePassword(encoded);
    WritePrivateProfileString("ScreenSaver.strolla2", "PWProtected", protectedFlag != 0 ? "1" : "0", "control.ini");
    WritePrivateProfileString("ScreenSaver", "Password", encoded, "control.ini");
  }

  int RunSaver(const std::string& script) {
    host->Feed(script);
    // WinMain takes its command line as a writable string, hence the array instead of a literal.
    char saver[] = "/s";
    return WinMain(platform::kModuleInstance, 0, saver, SW_SHOWNORMAL);
  }

  // The host ends with code 3 when the script is used up while the program still runs. True
  // therefore means that the saver was not ended by anything in the script.
  bool ScriptRanOut() {
    int code = 0;
    return host->Ended(code) && code == 3;
  }

  // Two moves, so that there is a change of position to notice: 10 pixels to the right.
  static constexpr char kWake[] = "move 100 100\nmove 110 100\n";

  strolla2_test::TempWindir windir;
};

TEST_F(Unlock, WithoutProtectionTheSaverEndsAtOnceAndShowsNothing) {
  Protect("secret", 0);
  bool sawDialog = false;
  HICON classIcon = 0;
  probes["look"] = [&] {
    sawDialog = FindWindow("#32770", nullptr) != 0;
    WNDCLASS wc;
    // The class is looked up while the saver runs, and its icon is kept for the check after
    // WinMain has returned.
    if (GetClassInfo(platform::kModuleInstance, "WindowsScreenSaverClass", &wc) != 0) classIcon = wc.hIcon;
  };
  // The first look comes before the movement, the second after it. If a prompt had come up, the
  // second look would find it; if the saver has ended, there is nothing left to look at.
  EXPECT_EQ(RunSaver("probe look\n" + std::string(kWake) + "probe look\n"), 0);
  EXPECT_FALSE(sawDialog);
  // The saver window's class icon is the program's own, icon 100.
  EXPECT_NE(classIcon, 0);
  EXPECT_EQ(classIcon, LoadIcon(platform::kModuleInstance, MAKEINTRESOURCE(100)));
  EXPECT_FALSE(ScriptRanOut());
}

TEST_F(Unlock, TheRightPasswordInAnotherCaseEndsTheSaver) {
  Protect("Secret");
  HWND prompt = 0;
  RECT rect{};
  std::string caption, editClass;
  UINT closeState = 0;
  bool ownerDisabled = false;
  // The prompt is gone by the time RunSaver returns, so its caption, place, focus and menu state
  // are copied out here.
  probes["prompt"] = [&] {
    prompt = GetActiveWindow();
    caption = TextOf(prompt);
    GetWindowRect(prompt, &rect);
    editClass = ClassOf(GetFocus());
    closeState = GetMenuState(GetSystemMenu(prompt, FALSE), SC_CLOSE, MF_BYCOMMAND);
    ownerDisabled = IsWindowEnabled(g_Saver.state.saverWindow) == 0;
  };
  EXPECT_EQ(RunSaver(std::string(kWake) + "probe prompt\ntype sEcReT\nkey Return\n"), 0);
  EXPECT_FALSE(ScriptRanOut());
  EXPECT_EQ(caption, "Strolla2");
  EXPECT_EQ(editClass, "EDIT");
  EXPECT_TRUE(ownerDisabled);
  // The mask keeps just these two bits, and both must be set: Close has to be grey and also
  // disabled.
  EXPECT_EQ(closeState & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
  // Centred by the prompt's own arithmetic on the 640 x 480 screen.
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  // The halves are rounded separately, which shows for odd sizes. A width of 241 gives 320 - 120 =
  // 200, while (640 - 241) / 2 would give 199.
  EXPECT_EQ(rect.left, 320 + (-width) / 2);
  EXPECT_EQ(rect.top, 240 + (-height) / 2);
}

TEST_F(Unlock, AWrongPasswordShowsTheNoticeAndTheSaverRunsOn) {
  Protect("secret");
  std::string noticeCaption;
  bool stopSign = false;
  bool promptDisabled = false;
  bool afterwardsNoDialog = false;
  bool saverEnabled = false;
  probes["notice"] = [&] {
    HWND notice = GetActiveWindow();
    noticeCaption = TextOf(notice);
    stopSign = SendDlgItemMessage(notice, password_prompt_ids::kIcon, STM_GETICON, 0, 0) == LoadIcon(0, IDI_HAND);
    // The notice is owned by the prompt, which must be disabled beneath it so that nothing can be
    // typed there meanwhile.
    HWND prompt = GetWindow(notice, GW_OWNER);
    promptDisabled = prompt != 0 && IsWindowEnabled(prompt) == 0;
    // Checked inside the probe because the flag is back at 0 when the run is over.
    EXPECT_EQ(g_Saver.noticeShowing, 1);
  };
  probes["after"] = [&] {
    // One Return on the notice must take away the prompt as well, leaving the saver's window alone
    // and enabled.
    afterwardsNoDialog = FindWindow("#32770", nullptr) == 0;
    saverEnabled = IsWindowEnabled(g_Saver.state.saverWindow) != 0;
  };
  RunSaver(std::string(kWake) + "type wrong\nkey Return\nprobe notice\nkey Return\nprobe after\n");
  EXPECT_TRUE(ScriptRanOut());  // the saver was still running
  EXPECT_EQ(noticeCaption, "Strolla2");
  EXPECT_TRUE(stopSign);
  EXPECT_TRUE(promptDisabled);
  EXPECT_TRUE(afterwardsNoDialog);
  EXPECT_TRUE(saverEnabled);
  EXPECT_EQ(g_Saver.noticeShowing, 0);
  EXPECT_EQ(g_Saver.noticeDismissed, 1);
}

TEST_F(Unlock, TheNoticeClosesWithEscOrItsClose) {
  Protect("secret");
  for (const char* dismiss : {"key Escape\n", "keydown Alt\nkey F4\nkeyup Alt\n"}) {
    // The pass before used up its script and so ended its host. A new host and a fresh state let
    // the saver start again with the same stored password.
    UseHost({});
    g_Saver.state = SaverState{};
    bool gone = false;
    probes["after"] = [&] { gone = FindWindow("#32770", nullptr) == 0; };
    RunSaver(std::string(kWake) + "type x\nkey Return\n" + dismiss + "probe after\n");
    EXPECT_TRUE(gone) << dismiss;
    EXPECT_TRUE(ScriptRanOut()) << dismiss;
  }
}

TEST_F(Unlock, EscOrCancelInThePromptKeepsTheSaverRunning) {
  Protect("secret");
  // Id 2 is IDCANCEL, so the click and Esc must have the same effect: the prompt closes and the
  // saver stays.
  for (const char* answer : {"key Escape\n", "click-id 2\n"}) {
    UseHost({});
    g_Saver.state = SaverState{};
    bool gone = false;
    probes["after"] = [&] { gone = FindWindow("#32770", nullptr) == 0; };
    RunSaver(std::string(kWake) + answer + "probe after\n");
    EXPECT_TRUE(gone) << answer;
    EXPECT_TRUE(ScriptRanOut()) << answer;
  }
}

TEST_F(Unlock, NoStoredPasswordAcceptsOnlyAnEmptyField) {
  // The protection flag is on although the password is empty, so the prompt still comes up and
  // Return submits an empty field.
  Protect("");
  EXPECT_EQ(RunSaver(std::string(kWake) + "key Return\n"), 0);
  EXPECT_FALSE(ScriptRanOut());

  UseHost({});
  g_Saver.state = SaverState{};
  bool notice = false;
  // The caption alone would not tell the notice from the prompt, as both say "Strolla2";
  // noticeShowing makes the difference.
  probes["notice"] = [&] { notice = TextOf(GetActiveWindow()) == "Strolla2" && g_Saver.noticeShowing == 1; };
  RunSaver(std::string(kWake) + "type a\nkey Return\nprobe notice\nkey Return\n");
  EXPECT_TRUE(notice);
  EXPECT_TRUE(ScriptRanOut());
}

TEST_F(Unlock, TheFieldTakesTwentyCharactersAndTheDumpMasksThem) {
  // The stored password is exactly the first 20 characters of the 26 typed. The run ends with 0
  // only if the last six were dropped.
  Protect("abcdefghijklmnopqrst");
  int length = -1;
  probes["field"] = [&] {
    length = GetWindowTextLength(GetDlgItem(GetActiveWindow(), password_prompt_ids::kPassword));
  };
  std::string dump = windir.Path("tree.txt");
  EXPECT_EQ(
      RunSaver(std::string(kWake) + "type abcdefghijklmnopqrstUVWXYZ\nprobe field\ndump " + dump + "\nkey Return\n"),
      0);
  EXPECT_EQ(length, 20);
  std::string tree = windir.Read("tree.txt");
  // The dump must show one asterisk for each of the 20 characters, and no piece of the typed text.
  EXPECT_NE(tree.find("\"********************\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find("abcdefghij"), std::string::npos) << tree;
}

TEST_F(Unlock, ThePromptSwallowsCloseTaskListAndHotKey) {
  Protect("secret");
  bool stillThere = false;
  probes["commands"] = [&] {
    HWND prompt = GetActiveWindow();
    // These are sent straight to the prompt, without the keyboard. SendMessage returns after the
    // prompt has dealt with the command, so the check can follow at once.
    for (WPARAM command : {SC_CLOSE, SC_TASKLIST, SC_HOTKEY, SC_NEXTWINDOW, SC_PREVWINDOW})
      SendMessage(prompt, WM_SYSCOMMAND, command, 0);
    stillThere = IsWindow(prompt) != 0 && GetActiveWindow() == prompt;
  };
  // Alt+F4, Ctrl+Esc and Alt+Esc from the keyboard do nothing either.
  EXPECT_EQ(RunSaver(std::string(kWake) +
                     "probe commands\nkeydown Alt\nkey F4\nkey Escape\nkeyup Alt\nkeydown Control\nkey Escape\n"
                     "keyup Control\ntype secret\nkey Return\n"),
            0);
  // The correct password typed at the end also has to arrive, so the focus must still have been in
  // the field after all the key combinations.
  EXPECT_TRUE(stillThere);
}

TEST_F(Unlock, TheGreyCloseInTheSystemMenuDoesNothing) {
  Protect("secret");
  HWND prompt = 0;
  bool stillThere = false;
  std::string script = std::string(kWake) + "probe where\n";
  // The click positions depend on where the prompt stands, so this probe works them out and feeds
  // the next part of the script. The menu probe does the same for the drop-down.
  probes["where"] = [&] {
    prompt = GetActiveWindow();
    RECT r;
    GetWindowRect(prompt, &r);
    // The system-menu box, then Close (the third entry) in its drop-down.
    host->Feed("move " + std::to_string(r.left + 10) + " " + std::to_string(r.top + 10) + "\nclick left\nprobe menu\n");
  };
  bool menuShown = false;
  probes["menu"] = [&] {
    HWND menu = FindWindow("#32768", nullptr);
    menuShown = menu != 0 && IsWindowVisible(menu) != 0;
    // Without a menu there is nothing to click. Nothing more is fed, so the script runs out and
    // the checks after the run fail.
    if (!menuShown) return;
    RECT r;
    GetWindowRect(menu, &r);
    // The sum comes to 37 pixels below the menu's top edge, and the click lands 20 pixels in from
    // its left.
    host->Feed("move " + std::to_string(r.left + 20) + " " + std::to_string(r.top + 2 + 18 + 8 + 9) +
               "\nclick left\nprobe after\ntype secret\nkey Return\n");
  };
  // The click must have closed the menu and left the prompt standing; the password that follows
  // then ends the saver.
  probes["after"] = [&] { stillThere = IsWindow(prompt) != 0 && FindWindow("#32768", nullptr) == 0; };
  EXPECT_EQ(RunSaver(script), 0);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(stillThere);
}

TEST_F(Unlock, TheSaverKeepsTickingWhileThePromptIsUp) {
  Protect("secret");
  // Static because the timer callback is a plain function pointer and cannot capture. The
  // assignment below clears what an earlier run of the test in the same process may have left.
  static int ticks = 0;
  ticks = 0;
  int atPrompt = -1;
  int later = -1;
  // The timer belongs to the saver's window, so its ticks during the prompt show that the prompt's
  // message loop serves that window too.
  probes["start"] = [&] { SetTimer(g_Saver.state.saverWindow, 77, 50, [](HWND, UINT, UINT, DWORD) { ++ticks; }); };
  probes["prompt"] = [&] { atPrompt = ticks; };
  probes["later"] = [&] { later = ticks; };
  EXPECT_EQ(RunSaver("probe start\nwait 200\n" + std::string(kWake) +
                     "probe prompt\nwait 500\nprobe later\ntype secret\nkey Return\n"),
            0);
  EXPECT_GE(atPrompt, 1);
  // 500 ms at one tick per 50 ms makes ten; nine are enough, which leaves room for a tick that
  // falls on the edge of the wait.
  EXPECT_GE(later, atPrompt + 9);
}

TEST_F(Unlock, F1InTheFieldPostsHelpToThePromptAndNeverReachesTheField) {
  Protect("secret");
  static std::string typed;
  static int helpSeen = 0;
  typed.clear();
  helpSeen = 0;
  // The replaced procedures are kept in statics because the spies cannot capture. Each spy passes
  // its messages on, so the field and the prompt go on working.
  static WNDPROC editProc = nullptr;
  static WNDPROC promptProc = nullptr;
  probes["spy"] = [&] {
    HWND prompt = GetActiveWindow();
    HWND edit = GetDlgItem(prompt, password_prompt_ids::kPassword);
    editProc = SetWindowProc(edit, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Catches an F1 that gets as far as the field. The string must stay empty, since the key is
      // to be turned into a message for the prompt before that.
      if (m == WM_KEYDOWN && w == VK_F1) typed += "F1";
      return CallWindowProc(editProc, h, m, w, l);
    });
    promptProc = SetWindowProc(prompt, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // A message id of 0 would match WM_NULL, so a help message that was not registered must not
      // be counted.
      if (m != 0 && m == g_Saver.state.helpMessageId) ++helpSeen;
      return CallWindowProc(promptProc, h, m, w, l);
    });
  };
  bool stillThere = false;
  probes["after"] = [&] { stillThere = FindWindow("#32770", nullptr) != 0; };
  EXPECT_EQ(RunSaver(std::string(kWake) +
                     "probe spy\nkey F1\nkeydown Shift\nkey F1\nkeyup Shift\nprobe after\ntype secret\nkey Return\n"),
            0);
  // F1 and Shift+F1 each post the help message once.
  EXPECT_EQ(helpSeen, 2);
  EXPECT_EQ(typed, "");
  EXPECT_TRUE(stillThere);
}

TEST_F(Unlock, ANoticeThatCannotBeMadeStillKeepsTheSaverRunning) {
  Protect("secret");
  bool gone = false;
  // Switched on when the prompt is already up, so it is the notice that fails.
  probes["fail"] = [] { platform::testing::TestSeams().failMakeProcInstance = 1; };
  probes["after"] = [&] { gone = FindWindow("#32770", nullptr) == 0; };
  RunSaver(std::string(kWake) + "probe fail\ntype wrong\nkey Return\nprobe after\n");
  EXPECT_TRUE(gone);
  EXPECT_TRUE(ScriptRanOut());
  // A notice that did not come up must not leave the flag set as if it were still on show.
  EXPECT_EQ(g_Saver.noticeShowing, 0);
}

TEST_F(Unlock, AChangeOfProtectionCountsAtTheNextWakeUp) {
  Protect("secret");
  // Changes the file while the saver runs. The first movement brought the prompt; the next finds
  // the flag at 0 and ends the saver without asking.
  probes["off"] = [] { WritePrivateProfileString("ScreenSaver.strolla2", "PWProtected", "0", "control.ini"); };
  // Esc keeps the saver; with the protection off the next movement ends it.
  EXPECT_EQ(RunSaver(std::string(kWake) + "key Escape\nprobe off\nmove 150 150\nmove 160 150\n"), 0);
  EXPECT_FALSE(ScriptRanOut());
}

TEST_F(Unlock, APromptThatCannotBeMadeKeepsTheSaverRunning) {
  Protect("secret");
  // Here the failure comes before the movement, so the prompt itself cannot be made. The saver
  // must stay up instead of ending without a password, and the wait gives it time to end if it
  // were going to.
  probes["fail"] = [] { platform::testing::TestSeams().failMakeProcInstance = 1; };
  RunSaver("probe fail\n" + std::string(kWake) + "wait 100\n");
  EXPECT_TRUE(ScriptRanOut());
}

// A file that cannot be read at the wake-up does not turn the protection
// off: what was read when the saver started counts then.
TEST_F(Unlock, AFileThatCannotBeReadAtTheWakeUpKeepsTheProtection) {
  // One way to make control.ini unreadable, with a name for the failure messages.
  struct Spoil {
    const char* name;
    std::function<void(const std::string& path)> apply;
  };
  // The four cases are a missing file, a directory, a FIFO, and a file stretched to 1 << 30 bytes,
  // which is 1 GiB.
  const Spoil spoils[] = {
      {"Gone", [](const std::string& path) { unlink(path.c_str()); }},
      {"ADirectory",
       [](const std::string& path) {
         // The file has to go first, as mkdir fails on a name that is taken.
         unlink(path.c_str());
         mkdir(path.c_str(), 0700);
       }},
      {"AFifo",
       [](const std::string& path) {
         unlink(path.c_str());
         // An ordinary open for reading waits on a FIFO until somebody writes, so a saver that
         // opened it that way would hang here.
         mkfifo(path.c_str(), 0600);
       }},
      {"TooBig", [](const std::string& path) { truncate(path.c_str(), off_t{1} << 30); }},
  };
  for (const Spoil& spoil : spoils) {
    UseHost({});
    g_Saver.state = SaverState{};
    // The pass before may have left a directory or a FIFO under this name. It is cleared before
    // Protect writes a normal file again.
    std::filesystem::remove_all(windir.Path("control.ini"));
    Protect("secret");
    const std::string path = windir.Path("control.ini");
    // Runs after the first wait, when the saver has started and read its settings, and before the
    // movement that wakes it.
    probes["spoil"] = [&] { spoil.apply(path); };
    bool prompted = false;
    probes["look"] = [&] { prompted = FindWindow("#32770", nullptr) != 0; };
    RunSaver("wait 100\nprobe spoil\n" + std::string(kWake) + "probe look\nkey Escape\n");
    // The prompt must come although the file is spoiled. Escape then closes it, and the saver is
    // still running when the script ends.
    EXPECT_TRUE(prompted) << spoil.name;
    EXPECT_TRUE(ScriptRanOut()) << spoil.name;
  }
  // (A file that is read and says 0 turns it off: AChangeOfProtectionCountsAtTheNextWakeUp.)
}

}  // namespace
