// The saver shell in-process: mode dispatch, the saver window and its
// wake-up rules, the F1 hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "password/unlock_dialogs.h"
#include "platform/kernel/kernel.h"
#include "shell/saver_window.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/headless_fixture.h"
#include "wake_up/wake_up.h"

namespace {

// Drives the saver's entry point, window procedure and message filter in-process, with scripts fed
// to a headless host as the user's input. Every test starts from cleared saver globals, and the
// tests then read the results back out of g_Saver. WakeUp adds a live saver window whose password
// question is answered by a counting function, and HelpHook adds two chained filters and a nested
// window tree. A run that a wake-up ends gives 0, while 3 means the host stopped it because the
// script had run out.
class Shell : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ResetSaverGlobals();
  }
  void TearDown() override {
    ResetSaverGlobals();
    HeadlessFixture::TearDown();
  }

  // The script has to be fed before WinMain, which returns only when the run is over. Without a
  // command line it uses a writable "/s", since the parameter is a plain char*.
  int RunSaver(const std::string& script, char* commandLine = nullptr) {
    host->Feed(script);
    char saver[] = "/s";
    return WinMain(platform::kModuleInstance, 0, commandLine != nullptr ? commandLine : saver, SW_SHOWNORMAL);
  }

  // Pumping deals with what creation queued, so a test starts from a settled window. A failed
  // creation is only recorded here and the handle may be 0, so callers check it themselves.
  HWND MakeSaver() {
    EXPECT_EQ(CreateSaverWindow(platform::kModuleInstance, 0), 1);
    Pump();
    return g_Saver.state.saverWindow;
  }

  bool ScriptRanOut() {
    int code = 0;
    return host->Ended(code) && code == 3;
  }
};

// ---- Command line ---------------------------------------------------------------

TEST(CommandLine, FormsAreComparedWholeIgnoringCase) {
  struct Case {
    const char* text;
    SaverMode mode;
  };
  // A mode needs exactly one letter with at most one leading slash or dash. A trailing blank, an
  // argument or a doubled dash breaks the whole-string match and falls back to Setup, as does "/p
  // 1234".
  const Case cases[] = {
      {"/s", SaverMode::Saver},      {"-s", SaverMode::Saver},      {"s", SaverMode::Saver},
      {"/S", SaverMode::Saver},      {"-S", SaverMode::Saver},      {"S", SaverMode::Saver},
      {"/c", SaverMode::OwnedSetup}, {"-C", SaverMode::OwnedSetup}, {"C", SaverMode::OwnedSetup},
      {"", SaverMode::Setup},        {"/s ", SaverMode::Setup},     {" /s", SaverMode::Setup},
      {"/s x", SaverMode::Setup},    {"/c 1234", SaverMode::Setup}, {"/p 1234", SaverMode::Setup},
      {"/a", SaverMode::Setup},      {"ss", SaverMode::Setup},      {"--s", SaverMode::Setup},
  };
  for (const auto& c : cases) EXPECT_EQ(ModeFromCommandLine(c.text), c.mode) << '"' << c.text << '"';
  EXPECT_EQ(ModeFromCommandLine(nullptr), SaverMode::Setup);
}

// ---- Whole runs ----------------------------------------------------------------------

TEST_F(Shell, SaverEndsWithZeroOnAKeyAButtonOrABigEnoughMove) {
  // Distance is the sum of both axes: 100,100 to 104,100 gives 4 + 0 and to 102,102 gives 2 + 2,
  // so both wake the saver. The move before each only sets the reference.
  const char* scripts[] = {
      "wait 100\nkey Shift\n",        "click right\n",         "move 100 100\nmove 104 100\n",
      "move 100 100\nmove 102 102\n", "keydown Alt\nkey F4\n",
  };
  for (const char* script : scripts) {
    UseHost({});
    // The recorded pointer and the wake-up flag of the previous run would otherwise carry over,
    // and the next script's first move would be measured instead of recorded.
    g_Saver.state = SaverState{};
    EXPECT_EQ(RunSaver(script), 0) << script;
    EXPECT_FALSE(ScriptRanOut()) << script;
    EXPECT_FALSE(IsWindow(g_Saver.state.saverWindow));
  }
}

TEST_F(Shell, SmallMovesAddUpFromTheSameReference) {
  struct Case {
    const char* moves;
    bool wakes;
  };
  // Small moves leave the reference where it was. In the creeping case the distances are 2 and
  // then 4; with a reference that followed the pointer, each step would count only 2 and the saver
  // would never wake.
  const Case cases[] = {
      {"move 100 100\nmove 102 101\n", false},                // 3 from the reference
      {"move 100 100\nmove 103 100\nmove 100 103\n", false},  // never more than 3 from it
      {"move 100 100\nmove 101 101\nmove 102 102\n", true},   // creeping: 4 in all
      {"move 100 100\nmove 99 98\nmove 97 100\n", false},     // 3 the other way
      {"move 100 100\nmove 96 100\n", true},
  };
  for (const auto& c : cases) {
    UseHost({});
    g_Saver.state = SaverState{};
    int result = RunSaver(c.moves);
    EXPECT_EQ(ScriptRanOut(), !c.wakes) << c.moves;
    // This 3 is the host's exit code for a script that ran out, not a distance.
    EXPECT_EQ(result, c.wakes ? 0 : 3) << c.moves;
  }
}

TEST_F(Shell, TheFirstMoveOnlyRecords) {
  // The pointer starts at the centre; the first movement event, however far,
  // records where it is.
  EXPECT_EQ(RunSaver("move 10 10\n"), 3);
  EXPECT_TRUE(g_Saver.state.cursorRecorded);
  EXPECT_EQ(g_Saver.state.recordedCursor.x, 10);
  EXPECT_EQ(g_Saver.state.recordedCursor.y, 10);
}

TEST_F(Shell, SaverWindowIsABlackTopMostPopupOverTheScreenWithoutCursor) {
  // A size other than the default 640 by 480 shows that the window takes its extent from the
  // screen and not from constants.
  UseHost({.width = 320, .height = 200});
  HWND w = MakeSaver();
  ASSERT_NE(w, 0);
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(platform::kModuleInstance, "WindowsScreenSaverClass", &wc));
  EXPECT_EQ(wc.style, 0x080B);
  EXPECT_EQ(wc.hCursor, 0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_EXSTYLE)), WS_EX_TOPMOST);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(GetActiveWindow(), w);

  // A single move only records the pointer, so the loop ends by running out of script and the
  // window is still up when the screen is read.
  host->Feed("move 5 5\n");
  RunLoop();
  EXPECT_FALSE(host->CursorVisible());
  platform::Surface screen = host->Screen();
  ASSERT_EQ(screen.width(), 320);
  // ASSERT stops at the first wrong pixel; EXPECT could report up to 320 * 200 = 64000 failures.
  for (std::uint32_t p : screen.pixels()) ASSERT_EQ(p, 0u);
}

TEST_F(Shell, SecondInstanceCreatesNothing) {
  // A nonzero previous instance is turned away before the window class is registered, which the
  // failed class lookup below confirms.
  EXPECT_EQ(CreateSaverWindow(platform::kModuleInstance, 1), 0);
  WNDCLASS wc;
  EXPECT_FALSE(GetClassInfo(platform::kModuleInstance, "WindowsScreenSaverClass", &wc));
  EXPECT_EQ(g_Saver.state.saverWindow, 0);
  char saver[] = "/s";
  EXPECT_EQ(WinMain(platform::kModuleInstance, 1, saver, SW_SHOWNORMAL), 0);
  int code = 0;
  EXPECT_FALSE(host->Ended(code));  // the script was never asked
}

TEST_F(Shell, FailuresToRegisterOrCreateEndTheSaverWithZero) {
  platform::testing::TestSeams().failRegisterClass = true;
  EXPECT_EQ(CreateSaverWindow(platform::kModuleInstance, 0), 0);
  EXPECT_EQ(g_Saver.state.saverWindow, 0);
  // The second case starts from a fresh layer, so that it is window creation that fails there and
  // not registration again.
  platform::testing::ResetLayer();
  platform::testing::TestSeams().failCreateWindow = true;
  EXPECT_EQ(CreateSaverWindow(platform::kModuleInstance, 0), 0);
  EXPECT_EQ(g_Saver.state.saverWindow, 0);
  char saver[] = "-S";
  EXPECT_EQ(WinMain(platform::kModuleInstance, 0, saver, SW_SHOWNORMAL), 0);
}

TEST_F(Shell, SetupModeEndsWithOneAndClearsTheSaverWindow) {
  const char* lines[] = {"/c", "C", "", "/s extra", "/x"};
  for (const char* line : lines) {
    // A planted nonzero handle makes the 0 afterwards proof that set-up mode cleared it, and not
    // just a value left from the reset.
    g_Saver.state.saverWindow = 99;
    std::string copy = line;
    EXPECT_EQ(WinMain(platform::kModuleInstance, 0, copy.data(), SW_SHOWNORMAL), 1) << line;
    EXPECT_EQ(g_Saver.state.saverWindow, 0) << line;
  }
  // A second instance still gets its set-up.
  char setup[] = "/c";
  EXPECT_EQ(WinMain(platform::kModuleInstance, 1, setup, SW_SHOWNORMAL), 1);
}

TEST_F(Shell, UnboundConfigDialogShowsNothingAndGivesZero) {
  g_Saver.state.saverWindow = 99;
  platform::testing::TestSeams().failMakeProcInstance = 1;
  EXPECT_EQ(RunConfigDialog(platform::kModuleInstance, 1), 0);
  // The planted handle survives, so a dialog that cannot be bound gives up before the saver's
  // state is touched.
  EXPECT_EQ(g_Saver.state.saverWindow, 99);
  EXPECT_EQ(PrepareDialogClasses(platform::kModuleInstance), TRUE);
}

TEST_F(Shell, EntryPointRegistersHelpMessageAndRemovesItsHook) {
  char setup[] = "/c";
  WinMain(platform::kModuleInstance, 0, setup, SW_SHOWNORMAL);
  EXPECT_STREQ(g_Saver.state.sectionName, "ScreenSaver.strolla2");
  // Registering the same name again returns the same id, so this reads back the number the entry
  // point obtained.
  EXPECT_EQ(g_Saver.state.helpMessageId, RegisterWindowMessage("ScreenSaver.strolla2"));
  EXPECT_NE(g_Saver.state.hookThunk, nullptr);
  MSG f1;
  f1.message = WM_KEYDOWN;
  f1.wParam = VK_F1;
  EXPECT_FALSE(CallMsgFilter(&f1, MSGF_DIALOGBOX));  // the hook is gone again

  platform::testing::ResetLayer();
  // The thunk pointer stays set after a run, as checked above. Without clearing it, the null check
  // at the end would see the first run's value.
  g_Saver.state = SaverState{};
  platform::testing::TestSeams().failRegisterWindowMessage = true;
  WinMain(platform::kModuleInstance, 0, setup, SW_SHOWNORMAL);
  EXPECT_EQ(g_Saver.state.helpMessageId, 0);
  // Without a message id there is nothing the filter could post, so no hook is set up at all.
  EXPECT_EQ(g_Saver.state.hookThunk, nullptr);
}

// ---- SaverDefaultProc --------------------------------------------------------------

int g_asks = 0;
BOOL g_answer = TRUE;
// Starts at -1 so that a swallowed trigger's 0 cannot be mistaken for a trigger that was never
// sent.
LRESULT g_reentrantResult = -1;
UINT g_reentrantMessage = 0;

// Takes the place of the password prompt. SendMessage is synchronous, so the second trigger
// arrives while the first wake-up is still waiting for its answer. If the window procedure did not
// swallow it, this function would be entered again and again without end.
BOOL CountingAsk(HWND owner) {
  ++g_asks;
  EXPECT_EQ(owner, g_Saver.state.saverWindow);
  if (g_reentrantMessage != 0) {
    // Another trigger while the prompt would be up.
    g_reentrantResult = SendMessage(g_Saver.state.saverWindow, g_reentrantMessage, 'A', 0);
  }
  return g_answer;
}

class WakeUp : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    g_asks = 0;
    g_answer = TRUE;
    g_reentrantResult = -1;
    g_reentrantMessage = 0;
    // Set before the window exists, so no message to it can reach a different password question.
    g_Saver.askPassword = CountingAsk;
    saver = MakeSaver();
    ASSERT_NE(saver, 0);
  }
  bool ClosePosted() {
    MSG m;
    // Only looks: the WM_CLOSE has to stay queued for the RunLoop that later ends the window.
    return PeekMessage(&m, saver, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0;
  }
  HWND saver = 0;
};

TEST_F(WakeUp, TriggersDuringAWakeUpAreSwallowed) {
  const UINT triggers[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  for (UINT trigger : triggers) {
    // A yes leaves the flag set, so without this the next round's outer key would be swallowed and
    // g_asks would stay 0.
    g_Saver.state.wakeInProgress = 0;
    g_asks = 0;
    g_reentrantMessage = trigger;
    SendMessage(saver, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(g_asks, 1) << trigger;
    EXPECT_EQ(g_reentrantResult, 0) << trigger;
    EXPECT_TRUE(g_Saver.state.wakeInProgress);
  }
  // After a yes everything is swallowed until the window is gone.
  g_reentrantMessage = 0;
  g_asks = 0;
  EXPECT_EQ(SendMessage(saver, WM_KEYDOWN, 'B', 0), 0);
  EXPECT_EQ(g_asks, 0);
  EXPECT_TRUE(ClosePosted());
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_FALSE(IsWindow(saver));
}

TEST_F(WakeUp, ARefusalGoesBackToWatchingAndRecordsAfresh) {
  g_answer = FALSE;
  g_Saver.state.cursorRecorded = 1;
  // The message below carries lParam 0, which is this very point. The wake-up therefore shows that
  // the distance is taken from the real cursor position: from 0,0 to the centre at 320,240 is 560.
  g_Saver.state.recordedCursor = {0, 0};
  // Focus is taken away first, so that finding it on the saver later shows the refusal put it
  // back.
  SetFocus(0);
  SendMessage(saver, WM_MOUSEMOVE, 0, 0);  // the pointer is at the centre: far away
  EXPECT_EQ(g_asks, 1);
  EXPECT_FALSE(g_Saver.state.wakeInProgress);
  // If the old reference were kept, the pointer would still be far from it and the next movement
  // would ask again at once.
  EXPECT_FALSE(g_Saver.state.cursorRecorded);
  EXPECT_EQ(GetFocus(), saver);
  EXPECT_FALSE(ClosePosted());
  // The next movement only records.
  SendMessage(saver, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(g_asks, 1);
  EXPECT_TRUE(g_Saver.state.cursorRecorded);

  // A refused key keeps the reference.
  SendMessage(saver, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(g_asks, 2);
  EXPECT_TRUE(g_Saver.state.cursorRecorded);
  EXPECT_TRUE(IsWindow(saver));
}

TEST_F(WakeUp, DeactivationRunsTheMovementTest) {
  const UINT messages[] = {WM_ACTIVATE, WM_ACTIVATEAPP};
  for (UINT message : messages) {
    g_Saver.state.cursorRecorded = 0;
    g_asks = 0;
    SendMessage(saver, message, 1, 0);  // being activated: nothing
    EXPECT_FALSE(g_Saver.state.cursorRecorded);
    SendMessage(saver, message, 0, 0);
    EXPECT_TRUE(g_Saver.state.cursorRecorded);
    EXPECT_EQ(g_asks, 0);
    // 2 + 1 = 3 is still within the limit and leaves the reference alone, so the next position, 2
    // + 2 = 4 from the same point, is the first to ask.
    SetCursorPos(g_Saver.state.recordedCursor.x + 2, g_Saver.state.recordedCursor.y + 1);
    SendMessage(saver, message, 0, 0);
    EXPECT_EQ(g_asks, 0);
    SetCursorPos(g_Saver.state.recordedCursor.x + 2, g_Saver.state.recordedCursor.y + 2);
    // A refusal drops the wake-up flag again; after a yes, the second message in the table would
    // find everything swallowed.
    g_answer = FALSE;
    SendMessage(saver, message, 0, 0);
    EXPECT_EQ(g_asks, 1);
    g_answer = TRUE;
  }
}

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(WakeUp, DeactivationIsRefusedUnlessAWakeUpIsUnderWay) {
  WNDCLASS wc;
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Prompt";
  RegisterClass(&wc);
  HWND prompt = CreateWindow("Prompt", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, saver, 0, 0, nullptr);
  ASSERT_NE(prompt, 0);
  // A new visible popup would normally become active. The saver answers 0 to WM_NCACTIVATE with
  // wParam 0, which vetoes the change and keeps it in front.
  EXPECT_EQ(GetActiveWindow(), saver);
  EXPECT_EQ(SendMessage(saver, WM_NCACTIVATE, 0, 0), 0);
  EXPECT_NE(SendMessage(saver, WM_NCACTIVATE, 1, 0), 0);

  // The flag lifts the veto; otherwise the password prompt could never become active and take the
  // keyboard.
  g_Saver.state.wakeInProgress = 1;
  SetActiveWindow(prompt);
  EXPECT_EQ(GetActiveWindow(), prompt);
}

TEST_F(WakeUp, ScreenSaveAndCloseCommandsAreIgnored) {
  EXPECT_EQ(SendMessage(saver, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  EXPECT_EQ(SendMessage(saver, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  Pump();
  EXPECT_TRUE(IsWindow(saver));
  EXPECT_EQ(g_asks, 0);
  // Alt+F4 with the password refused: its SC_CLOSE closes nothing.
  g_answer = FALSE;
  host->Feed("keydown Alt\nkey F4\nkeyup Alt\n");
  EXPECT_EQ(RunLoop(), 3);
  EXPECT_TRUE(IsWindow(saver));
  // Each refusal ends its wake-up, so the two key-downs ask separately.
  EXPECT_EQ(g_asks, 2);  // the Alt and the F4
}

TEST_F(WakeUp, AButtonNudgesTheCursorUpAndRight) {
  struct Case {
    POINT press;
    POINT after;
  };
  // Only the corner, where right and down are both blocked, is expected to go left. At the right
  // edge alone x stays clamped at 639 and y goes from 200 to 199.
  const Case cases[] = {
      {{100, 100}, {101, 99}},
      {{639, 479}, {638, 478}},      // the bottom-right corner: up and left
      {{639, 200}, {640 - 1, 199}},  // right edge: it still moved down, so right (clamped)
      {{0, 0}, {1, 0}},              // top edge: up is clamped
  };
  // Every press must start a wake-up of its own, hence the refusals: four cases, four questions.
  g_answer = FALSE;
  for (const auto& c : cases) {
    SetCursorPos(c.press.x, c.press.y);
    SendMessage(saver, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, c.after.x) << c.press.x << "," << c.press.y;
    EXPECT_EQ(p.y, c.after.y) << c.press.x << "," << c.press.y;
  }
  EXPECT_EQ(g_asks, 4);
}

TEST_F(WakeUp, SetCursorMessageHidesTheCursor) {
  // The cursor is made visible first, so that its disappearance is the handler's doing.
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_TRUE(host->CursorVisible());
  SendMessage(saver, WM_SETCURSOR, saver, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_FALSE(host->CursorVisible());
}

// ---- The F1 hook ---------------------------------------------------------------------

std::vector<std::int16_t> g_nextCalls;
// Stands at the end of the filter chain and notes each code passed on. Its 77 differs from the 0
// and 1 the tested hook answers itself, so the result tells who replied.
LRESULT NextHook(std::int16_t code, WPARAM, LPARAM) {
  g_nextCalls.push_back(code);
  return 77;
}

LRESULT DialogProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class HelpHook : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    g_nextCalls.clear();
    SetWindowsHook(WH_MSGFILTER, NextHook);
    g_Saver.state.helpMessageId = RegisterWindowMessage("ScreenSaver.strolla2");
    // The filter installed last is called first, and SetWindowsHook returns the one before it.
    // NextHook must therefore go in first to become nextHook.
    g_Saver.state.nextHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    WNDCLASS wc;
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = "TestDialog";
    RegisterClass(&wc);
    dialog = CreateWindow("TestDialog", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    group = CreateWindow("TestDialog", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 50, dialog, 0, 0, nullptr);
    // A grandchild of the dialog, so help reaches the right window only if the hook climbs past
    // the direct parent.
    edit = CreateWindow("TestDialog", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, group, 0, 0, nullptr);
    Pump();
  }
  MSG Key(UINT message, WPARAM vk, HWND hwnd) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = vk;
    return m;
  }
  bool HelpPostedTo(HWND hwnd) {
    MSG m;
    // Removes what it finds, so each check sees only help posted since the previous one.
    if (PeekMessage(&m, 0, g_Saver.state.helpMessageId, g_Saver.state.helpMessageId, PM_REMOVE) == 0) return false;
    return m.hwnd == hwnd && m.wParam == 0 && m.lParam == 0;
  }
  HWND dialog = 0, group = 0, edit = 0;
};

TEST_F(HelpHook, F1InAControlPostsHelpToTheDialogAndIsEaten) {
  MSG f1 = Key(WM_KEYDOWN, VK_F1, edit);
  EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
  EXPECT_TRUE(HelpPostedTo(dialog));
  EXPECT_TRUE(g_nextCalls.empty());

  // With Shift or Ctrl held it is the same key-down.
  platform::InputEvent shift;
  shift.kind = platform::InputEvent::Kind::KeyDown;
  shift.vk = VK_SHIFT;
  host->PushEvent(shift);
  Pump();
  // A negative key state means the key is down; without this check the shifted case could pass
  // with Shift up.
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  MSG shifted = Key(WM_KEYDOWN, VK_F1, dialog);
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&shifted)), 1);
  EXPECT_TRUE(HelpPostedTo(dialog));
}

TEST_F(HelpHook, OtherMessagesAndNegativeCodesArePassedOn) {
  // The WM_CHAR entry has the same wParam as F1, 0x70, but as a character that is the letter p, so
  // the message must be checked along with the key.
  const MSG others[] = {Key(WM_KEYUP, VK_F1, edit), Key(WM_KEYDOWN, VK_F2, edit), Key(WM_CHAR, VK_F1, edit),
                        Key(WM_SYSKEYDOWN, VK_F1, edit)};
  for (MSG m : others) {
    g_nextCalls.clear();
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&m)), 77);
    EXPECT_EQ(g_nextCalls, (std::vector<std::int16_t>{MSGF_DIALOGBOX}));
  }
  g_nextCalls.clear();
  MSG f1 = Key(WM_KEYDOWN, VK_F1, edit);
  // A negative code must go straight to the next filter, even with an F1 key-down that would
  // otherwise be eaten.
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(-1, 0, reinterpret_cast<LPARAM>(&f1)), 77);
  EXPECT_EQ(g_nextCalls, (std::vector<std::int16_t>{-1}));
  EXPECT_FALSE(HelpPostedTo(dialog));
}

TEST_F(HelpHook, PositiveCodesAreAnsweredZeroAndNotPassedOn) {
  MSG f1 = Key(WM_KEYDOWN, VK_F1, edit);
  // MSGF_DIALOGBOX is 0, which gives the hook three ranges: negative is passed on, zero is
  // examined, and positive is answered 0 even for F1.
  for (std::int16_t code : {MSGF_MESSAGEBOX, MSGF_MENU, MSGF_MOVE, MSGF_SCROLLBAR, MSGF_NEXTWINDOW}) {
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(code, 0, reinterpret_cast<LPARAM>(&f1)), 0) << code;
  }
  EXPECT_TRUE(g_nextCalls.empty());
  EXPECT_FALSE(HelpPostedTo(dialog));
}

TEST_F(HelpHook, F1WithoutAWindowIsEatenAndPostsNothing) {
  MSG f1 = Key(WM_KEYDOWN, VK_F1, 0);
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&f1)), 1);
  MSG m;
  // A window argument of 0 matches any window of the thread and messages without one, so help
  // posted to a null handle would be caught too.
  EXPECT_FALSE(PeekMessage(&m, 0, g_Saver.state.helpMessageId, g_Saver.state.helpMessageId, PM_REMOVE));
}

}  // namespace
