// The dialog manager driven through the headless host: real keys and clicks
// into dialogs made from the module's templates, checked from inside the
// running modal loops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dialog_template.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "tests/support/script_probe.h"

namespace {

// Drives dialogs by feeding the headless host a script and then opening a modal dialog, whose own
// message loop consumes that script, so a script has to end in something that closes the dialog. A
// "probe" line runs a lambda inside the running loop; it copies state into locals that the test
// checks once the loop has returned. RecordingProc writes what it receives into g_rec and also
// takes its orders from there, so a test fills g_rec before opening the dialog. Tests that need no
// loop create the dialog modeless, call the functions directly and destroy it themselves.
constexpr LPCSTR kTimedText = "TimedText";  // any case finds TIMEDTEXT
const LPCSTR kChangePassword = MAKEINTRESOURCE(2000);
const LPCSTR kPrompt = MAKEINTRESOURCE(2001);

// What the test's dialog procedure saw and does.
struct Recorder {
  std::vector<int> commands;
  std::vector<int> filterCodes;
  int setDefId = 0;                 // DM_SETDEFID at WM_INITDIALOG when non-zero
  BOOL initAnswer = TRUE;           // what WM_INITDIALOG returns
  LPCSTR nestedTemplate = nullptr;  // command 110 runs this one nested
  const char* initText = nullptr;   // put into field 103 at WM_INITDIALOG
  // Starts at -2 so that a nested dialog that never ran differs from one that failed, which gives
  // -1, and from one that ended with a control id.
  int nestedResult = -2;
  int initFocus = 0;             // the control WM_INITDIALOG gives the focus
  std::vector<int> scrollCodes;  // WM_HSCROLL codes
};
// Global because the dialog procedure and the hook are plain functions with no context argument.
// An outer dialog and one nested in it share it, so their commands land in the same list.
Recorder g_rec;

// Dialog procedure for both outer and nested dialogs. TRUE means the message was handled and FALSE
// leaves it to the dialog manager's default. The id given to EndDialog becomes DialogBox's result,
// which is how the tests learn which control answered.
BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (g_rec.setDefId != 0) SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(g_rec.setDefId), 0);
      if (g_rec.initText != nullptr) SetDlgItemText(dialog, 103, g_rec.initText);
      if (g_rec.initFocus != 0) SetFocus(GetDlgItem(dialog, g_rec.initFocus));
      // TRUE lets the dialog manager put the focus on its own choice of control; FALSE keeps
      // whatever focus was set here, or none.
      return g_rec.initAnswer;
    case WM_HSCROLL: g_rec.scrollCodes.push_back(wParam); return FALSE;
    case WM_COMMAND: {
      // Messages are packed the 16-bit way: the id is in wParam, the notification code in the high
      // word of lParam. The signed cast turns an id of 0xFFFF into -1.
      int id = static_cast<std::int16_t>(wParam);
      if (HIWORD(lParam) != BN_CLICKED && HIWORD(lParam) != 0) return FALSE;  // edit notifications
      g_rec.commands.push_back(id);
      // Checks the chosen button of the pair and clears the other, so choosing 1001 leaves 1000
      // unticked.
      if (id == 1000 || id == 1001) CheckRadioButton(dialog, 1000, 1001, id);
      // Runs a second modal loop inside this handler. Returning before the EndDialog line below
      // keeps the outer dialog open; without a nested template, 110 closes the dialog like the
      // other closing buttons.
      if (id == 110 && g_rec.nestedTemplate != nullptr) {
        g_rec.nestedResult = DialogBox(platform::kModuleInstance, g_rec.nestedTemplate, dialog, RecordingProc);
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL || id == 110 || id == 109) EndDialog(dialog, id);
      return TRUE;
    }
    default: (void)lParam; return FALSE;
  }
}

// Notes the filter code and returns 0, which lets the dialog go on to process the message; a
// non-zero answer would swallow it.
LRESULT CountingHook(std::int16_t code, WPARAM, LPARAM) {
  g_rec.filterCodes.push_back(code);
  return 0;
}

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Gives each test a fresh recorder and a visible owner window. The owner is a frameless popup at
// 0,0, so its client coordinates equal screen coordinates, which the position checks rely on.
class Dialogs : public ProbeFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    g_rec = Recorder{};
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    // Black, so that the icon test can count the drawn pixels as those that are not black.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "TestOwner";
    RegisterClass(&wc);
    owner =
        CreateWindow("TestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, platform::kModuleInstance, nullptr);
  }
  // Feeds the script first because DialogBox does not return until the dialog has ended. The
  // result is the id passed to EndDialog, or -1 if the dialog could not be made.
  int Run(LPCSTR name, const std::string& script) {
    host->Feed(script);
    return DialogBox(platform::kModuleInstance, name, owner, RecordingProc);
  }

  // The id of the control with the focus, for probes.
  static int FocusId() { return GetDlgCtrlID(GetFocus()); }
  static HWND Active() { return GetActiveWindow(); }

  HWND owner = 0;
};

// Returns a window's title or a control's text, cut to 255 characters. The zeroed buffer makes a
// window without text give an empty string.
std::string Text(HWND h) {
  char buffer[256] = {};
  GetWindowText(h, buffer, sizeof buffer);
  return buffer;
}

// ---- Templates ---------------------------------------------------------------------

TEST_F(Dialogs, TemplatesAreConvertedWithTheFontsBaseUnits) {
  HWND dialog = CreateDialog(platform::kModuleInstance, kPrompt, owner, RecordingProc);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(IsWindowVisible(dialog), FALSE);  // 2001 is not visible by its style
  HFONT font = static_cast<HFONT>(SendDlgItemMessage(dialog, 107, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  // A horizontal dialog unit is a quarter of the font's base width and a vertical one an eighth of
  // its height, so mapping 4 x 8 units yields the base units themselves. With a base of 6 x 13,
  // the client of 170 x 96 units would be 255 x 156 pixels.
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  SIZE base{units.right, units.bottom};
  EXPECT_GE(base.cx, 5);
  EXPECT_GE(base.cy, 11);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 170 * base.cx / 4);
  EXPECT_EQ(client.bottom, 96 * base.cy / 8);
  // Control 107 at 71,45, 80 x 14 dialog units, in the client area.
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, 107), &edit);
  POINT origin{0, 0};
  // Window rectangles are in screen coordinates, so the dialog's client origin is subtracted to
  // compare the control's place with its template.
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(edit.left - origin.x, 71 * base.cx / 4);
  EXPECT_EQ(edit.top - origin.y, 45 * base.cy / 8);
  EXPECT_EQ(edit.right - edit.left, 80 * base.cx / 4);
  EXPECT_EQ(edit.bottom - edit.top, 14 * base.cy / 8);
  // The window is the client and the modal frame with its caption, at the
  // template's place in the owner's client area.
  RECT window;
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.left, 250 * base.cx / 4);
  EXPECT_EQ(window.top, 175 * base.cy / 8);
  EXPECT_EQ(window.right - window.left, client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(Text(dialog), "<name of screensaver>");
  EXPECT_EQ(Text(GetDlgItem(dialog, 103)), "Password:");
  DestroyWindow(dialog);
}

TEST_F(Dialogs, MissingTemplatesAndFailedCreationGiveMinusOne) {
  EXPECT_EQ(DialogBox(platform::kModuleInstance, MAKEINTRESOURCE(4711), owner, RecordingProc), -1);
  EXPECT_EQ(DialogBox(platform::kModuleInstance, "NoSuchDialog", owner, RecordingProc), -1);
  // Set only after the two lookups above, so that those fail for want of a template and this one
  // fails although its template exists. The check after it shows that a failed creation does not
  // leave the owner disabled.
  platform::testing::TestSeams().failCreateWindow = true;
  EXPECT_EQ(DialogBox(platform::kModuleInstance, kTimedText, owner, RecordingProc), -1);
  EXPECT_EQ(IsWindowEnabled(owner), TRUE);
}

// ---- Keyboard ---------------------------------------------------------------------------

TEST_F(Dialogs, TabAndShiftTabVisitTheTabStopsInTemplateOrder) {
  std::vector<int> seen;
  probes["f"] = [&] { seen.push_back(FocusId()); };
  // The first probe records the starting focus. There are eleven tab stops, so the eleventh Tab
  // wraps from 1004 back to 103; the two Shift+Tabs then go backwards through 1004 to 110.
  std::string script = "probe f\n";
  for (int i = 0; i < 11; ++i) script += "key Tab\nprobe f\n";
  script += "keydown Shift\nkey Tab\nprobe f\nkey Tab\nprobe f\nkeyup Shift\nkey Escape\n";
  EXPECT_EQ(Run(kTimedText, script), IDCANCEL);
  // Radio buttons 1002 and 1003, the statics and the group box are no tab stops.
  std::vector<int> expected{103, 120, 130, 1000, 1001, 121, 131, 1, 2, 110, 1004, 103, 1004, 110};
  EXPECT_EQ(seen, expected);
}

TEST_F(Dialogs, EnterAndEscAnswerTheDefaultButtonAndCancel) {
  EXPECT_EQ(Run(kTimedText, "type some text\nkey Return\n"), IDOK);
  EXPECT_EQ(Run(kTimedText, "key Escape\n"), IDCANCEL);
  // Close in the system menu (Alt+F4) comes as Cancel too.
  EXPECT_EQ(Run(kTimedText, "keydown Alt\nkey F4\nkeyup Alt\n"), IDCANCEL);
}

TEST_F(Dialogs, TheDefaultLookFollowsAFocusedPushButton) {
  // The -1 values mark a probe that never ran, so they match neither 0 nor 1 in the checks.
  struct Look {
    int ok = -1;
    int cancel = -1;
  };
  auto look = [] {
    HWND d = Active();
    // Asks the button itself: a push button reports DLGC_DEFPUSHBUTTON in its dialog code while it
    // has the default look.
    auto def = [&](int id) {
      return (SendDlgItemMessage(d, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0 ? 1 : 0;
    };
    return Look{def(IDOK), def(IDCANCEL)};
  };
  Look onEdit, onCancel, back;
  probes["edit"] = [&] { onEdit = look(); };
  probes["cancel"] = [&] { onCancel = look(); };
  probes["back"] = [&] { back = look(); };
  // Enter on the focused Cancel answers Cancel, not the default OK.
  EXPECT_EQ(Run(kTimedText, "probe edit\nfocus-id 2\nprobe cancel\nkey Return\n"), IDCANCEL);
  EXPECT_EQ(onEdit.ok, 1);
  EXPECT_EQ(onEdit.cancel, 0);
  EXPECT_EQ(onCancel.ok, 0);
  EXPECT_EQ(onCancel.cancel, 1);
  // Back on a field the default button is OK again.
  EXPECT_EQ(Run(kTimedText, "focus-id 2\nfocus-id 1004\nkey Tab\nprobe back\nkey Return\n"), IDOK);
  // Tab from 1004, the last tab stop, wraps to the edit field 103, so this probe ran with a field
  // focused.
  EXPECT_EQ(back.ok, 1);
  EXPECT_EQ(back.cancel, 0);
}

TEST_F(Dialogs, SetDefIdMovesWhatEnterAnswers) {
  // Must be set before Run, since RecordingProc sends DM_SETDEFID while the dialog initialises. No
  // nested template is set, so command 110 closes the dialog and comes back as the result.
  g_rec.setDefId = 110;
  LRESULT def = 0;
  int helpLook = 0;
  probes["def"] = [&] {
    def = SendMessage(Active(), DM_GETDEFID, 0, 0);
    helpLook = (SendDlgItemMessage(Active(), 110, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  EXPECT_EQ(Run(kTimedText, "probe def\nkey Return\n"), 110);
  EXPECT_EQ(LOWORD(def), 110);
  // DM_GETDEFID packs two answers: the id in the low word and, in the high word, the mark that a
  // default id exists.
  EXPECT_EQ(HIWORD(def), DC_HASDEFID);
  EXPECT_EQ(helpLook, 1);
}

TEST_F(Dialogs, MnemonicsChooseTheirControls) {
  // A label's mnemonic goes to the field after it.
  std::vector<int> seen;
  probes["f"] = [&] { seen.push_back(FocusId()); };
  EXPECT_EQ(Run(kChangePassword,
                "keydown Alt\nkey N\nprobe f\nkey R\nprobe f\nkey O\nprobe f\nkeyup Alt\n"
                "keydown Alt\nkey H\nkeyup Alt\n"),
            109);
  EXPECT_EQ(seen, (std::vector<int>{105, 106, 104}));

  // Alt+D ticks the automatic check box; a plain letter works where the
  // focus takes no characters (a button), and a radio button's mnemonic
  // clicks it.
  UINT ticked = 9;
  UINT am = 9, pm = 9;
  probes["check"] = [&] {
    ticked = IsDlgButtonChecked(Active(), 1004);
    am = IsDlgButtonChecked(Active(), 1000);
    pm = IsDlgButtonChecked(Active(), 1001);
  };
  g_rec.commands.clear();
  EXPECT_EQ(Run(kTimedText, "keydown Alt\nkey D\nkeyup Alt\nfocus-id 2\nkey P\nprobe check\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(ticked, 1u);
  EXPECT_EQ(pm, 1u);
  EXPECT_EQ(am, 0u);
}

// A letter beyond ASCII chooses its control in either case: "é" and "É"
// both choose "&Élan", with Alt or where the focus takes no characters.
TEST_F(Dialogs, MnemonicsBeyondAsciiFoldTheirCase) {
  // The label holds É as the single byte C9, while the scripts below type it in UTF-8, as C3 A9
  // for é and C3 89 for É. "&Other" comes first and so takes the initial focus; as a button it
  // accepts no characters, which lets a plain letter act as a mnemonic.
  static constexpr platform::DialogItemTemplate kItems[] = {
      {.id = 11,
       .className = "BUTTON",
       .text = "&Other",
       .style = BS_PUSHBUTTON | WS_TABSTOP,
       .x = 8,
       .y = 8,
       .cx = 40,
       .cy = 14},
      {.id = 10,
       .className = "BUTTON",
       .text = "&\xC9lan",
       .style = BS_PUSHBUTTON | WS_TABSTOP,
       .x = 56,
       .y = 8,
       .cx = 40,
       .cy = 14},
  };
  static constexpr platform::DialogTemplate kTemplate{.id = 0,
                                                      .name = nullptr,
                                                      .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                                      .x = 10,
                                                      .y = 10,
                                                      .cx = 104,
                                                      .cy = 30,
                                                      .caption = "Mnemonics",
                                                      .pointSize = 8,
                                                      .faceName = "MS Sans Serif",
                                                      .items = kItems};
  // Captures nothing, so it converts to a plain dialog procedure. Whichever command arrives ends
  // the dialog with its id, so choosing the wrong button would show as 11 instead of 10.
  auto endOnCommand = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam));
    return message == WM_INITDIALOG || message == WM_COMMAND ? TRUE : FALSE;
  };
  for (const char* keys : {"type \xC3\xA9\n", "type \xC3\x89\n", "keydown Alt\ntype \xC3\xA9\nkeyup Alt\n"}) {
    host->Feed(keys);
    EXPECT_EQ(DialogBoxIndirectParam(platform::kModuleInstance, &kTemplate, owner, endOnCommand, 0), 10) << keys;
  }
}

TEST_F(Dialogs, ArrowsMoveWithinTheGroupAndChooseRadioButtons) {
  UINT am = 9, pm = 9;
  int focus = 0;
  // Right from 1000 must do two things at once: move the focus to 1001 and tick it, which unticks
  // 1000.
  probes["r"] = [&] {
    am = IsDlgButtonChecked(Active(), 1000);
    pm = IsDlgButtonChecked(Active(), 1001);
    focus = FocusId();
  };
  EXPECT_EQ(Run(kTimedText, "focus-id 1000\nkey Right\nprobe r\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(focus, 1001);
  EXPECT_EQ(pm, 1u);
  EXPECT_EQ(am, 0u);
}

TEST_F(Dialogs, ClicksOnButtonsSendTheirCommands) {
  EXPECT_EQ(Run(kTimedText, "click-id 110\n"), 110);
  EXPECT_EQ(Run(kTimedText, "click-id 2\n"), IDCANCEL);
}

TEST_F(Dialogs, NextDlgCtlMovesTheFocus) {
  std::vector<int> seen;
  // With lParam 0, wParam 0 moves to the next tab stop and 1 to the previous; with lParam 1,
  // wParam is the handle of the control to focus. From 103 this goes to 120, back to 103, then to
  // Cancel.
  probes["next"] = [&] {
    HWND d = Active();
    SendMessage(d, WM_NEXTDLGCTL, 0, 0);
    seen.push_back(FocusId());
    SendMessage(d, WM_NEXTDLGCTL, 1, 0);
    seen.push_back(FocusId());
    SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, 2), 1);
    seen.push_back(FocusId());
  };
  EXPECT_EQ(Run(kTimedText, "probe next\nkey Return\n"), IDCANCEL);  // Enter on the focused Cancel
  EXPECT_EQ(seen, (std::vector<int>{120, 103, 2}));
}

TEST_F(Dialogs, TheFirstTabStopGetsTheFocusWithItsTextSelected) {
  g_rec.initText = "hello";
  LRESULT selection = 0;
  int focus = 0;
  probes["sel"] = [&] {
    focus = FocusId();
    // The low word is the start of the selection and the high word its end, so the five letters of
    // "hello", fully selected, give 0 and 5.
    selection = SendMessage(GetFocus(), EM_GETSEL, 0, 0);
  };
  EXPECT_EQ(Run(kTimedText, "probe sel\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(focus, 103);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 5);
}

TEST_F(Dialogs, InitDialogFalseLeavesTheFocusAlone) {
  g_rec.initAnswer = FALSE;
  // Starts as TRUE, the opposite of what is expected, so the test fails if the probe never runs.
  BOOL focusInDialog = TRUE;
  probes["f"] = [&] { focusInDialog = IsChild(Active(), GetFocus()); };
  // No control took it (the activation gives the first tab stop the focus
  // only when WM_INITDIALOG asked), and Esc still cancels.
  EXPECT_EQ(Run(MAKEINTRESOURCE(2000), "probe f\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(focusInDialog, FALSE);
}

TEST_F(Dialogs, AFocusPlacedAtInitDialogBeforeTheDialogShowsIsKept) {
  g_rec.initAnswer = FALSE;
  g_rec.initFocus = 105;
  int focus = 0;
  probes["f"] = [&] { focus = FocusId(); };
  // 2000 is not visible by its style: the focus waits for the dialog to show.
  EXPECT_EQ(Run(MAKEINTRESOURCE(2000), "probe f\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(focus, 105);
}

TEST_F(Dialogs, AGroupBoxLetsTheControlBeneathItHaveThePointer) {
  // In 2003 the group box "Movement Speed" comes after, and lies over, the
  // speed scroll bar.
  EXPECT_EQ(Run(MAKEINTRESOURCE(2003), "scroll-id 101 right\nscroll-id 101 left\nkey Escape\n"), IDCANCEL);
  // One click on an arrow sends a line code and then SB_ENDSCROLL. If the group box took the
  // pointer, no WM_HSCROLL would reach the dialog and the list would be empty.
  EXPECT_EQ(g_rec.scrollCodes, (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL, SB_LINELEFT, SB_ENDSCROLL}));
}

// ---- Items ------------------------------------------------------------------------------

TEST_F(Dialogs, DialogItemNumbersAndRadioGroups) {
  HWND d = CreateDialog(platform::kModuleInstance, kTimedText, owner, RecordingProc);
  ASSERT_NE(d, 0);
  EXPECT_EQ(IsWindowVisible(d), TRUE);  // TIMEDTEXT is visible by its style
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  // Numbers are 16 bits wide: 0 to 65535 unsigned, -32768 to 32767 signed. So "-3" read as signed
  // gives 65536 - 3 = 0xFFFD, while text out of range or with stray letters gives 0 and a FALSE
  // translated flag. Blanks around the digits are accepted.
  const Case cases[] = {
      {"12", FALSE, TRUE, 12},    {" 7 ", FALSE, TRUE, 7},        {"65535", FALSE, TRUE, 65535},
      {"65536", FALSE, FALSE, 0}, {"-3", TRUE, TRUE, 0xFFFD},     {"-3", FALSE, FALSE, 0},
      {"32768", TRUE, FALSE, 0},  {"-32768", TRUE, TRUE, 0x8000}, {"", FALSE, FALSE, 0},
      {"4x", FALSE, FALSE, 0},    {"x", TRUE, FALSE, 0},
  };
  for (const auto& c : cases) {
    SetDlgItemText(d, 120, c.text);
    // 7 is neither TRUE nor FALSE, so a call that left the flag unset would be noticed.
    BOOL ok = 7;
    EXPECT_EQ(GetDlgItemInt(d, 120, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.translated) << c.text;
  }
  SetDlgItemInt(d, 130, 65535, FALSE);
  char text[16];
  GetDlgItemText(d, 130, text, sizeof text);
  EXPECT_STREQ(text, "65535");
  SetDlgItemInt(d, 130, static_cast<UINT>(-5), TRUE);
  GetDlgItemText(d, 130, text, sizeof text);
  EXPECT_STREQ(text, "-5");

  // The range covers four buttons and is treated as one set, so the later choice of 1000 has to
  // clear 1002.
  CheckRadioButton(d, 1000, 1003, 1002);
  EXPECT_EQ(IsDlgButtonChecked(d, 1002), 1u);
  CheckRadioButton(d, 1000, 1003, 1000);
  EXPECT_EQ(IsDlgButtonChecked(d, 1000), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, 1002), 0u);
  CheckDlgButton(d, 1004, 1);
  EXPECT_EQ(IsDlgButtonChecked(d, 1004), 1u);
  // An id without a control is no error: the handle is 0 and the button state reads as unchecked.
  EXPECT_EQ(GetDlgItem(d, 4711), 0);
  EXPECT_EQ(IsDlgButtonChecked(d, 4711), 0u);
  DestroyWindow(d);
}

// ---- Modality ------------------------------------------------------------------------------

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRunsAndTheHooksSeeIt) {
  // Installed before Run so that the dialog's loop finds it, and removed before the second Run so
  // that no further codes are recorded.
  SetWindowsHook(WH_MSGFILTER, CountingHook);
  BOOL during = TRUE;
  probes["owner"] = [&] { during = IsWindowEnabled(owner); };
  EXPECT_EQ(Run(kTimedText, "probe owner\nkey Escape\n"), IDCANCEL);
  EXPECT_EQ(during, FALSE);
  EXPECT_EQ(IsWindowEnabled(owner), TRUE);
  EXPECT_EQ(GetActiveWindow(), owner);
  // Needed because the loop below would pass without checking anything if the hook had never been
  // called.
  ASSERT_FALSE(g_rec.filterCodes.empty());
  for (int code : g_rec.filterCodes) EXPECT_EQ(code, MSGF_DIALOGBOX);
  UnhookWindowsHook(WH_MSGFILTER, CountingHook);

  // An owner that was disabled before stays so.
  EnableWindow(owner, FALSE);
  EXPECT_EQ(Run(kTimedText, "key Escape\n"), IDCANCEL);
  EXPECT_EQ(IsWindowEnabled(owner), FALSE);
}

TEST_F(Dialogs, NestedDialogsDisableTheirOwnersInTurn) {
  g_rec.nestedTemplate = kChangePassword;
  HWND outer = 0;
  BOOL outerEnabledInside = TRUE;
  BOOL outerEnabledAfter = FALSE;
  HWND activeAfter = 0;
  int focusAfter = 0;
  // Runs in the nested dialog's loop and finds the outer dialog as its owner. The "after" probe
  // reuses that handle, so this one has to run first.
  probes["inner"] = [&] {
    HWND inner = Active();
    outer = GetWindow(inner, GW_OWNER);
    outerEnabledInside = IsWindowEnabled(outer);
  };
  probes["after"] = [&] {
    outerEnabledAfter = IsWindowEnabled(outer);
    activeAfter = Active();
    focusAfter = FocusId();
  };
  // Clicking 110 opens the nested dialog from within the outer one's command handler. The first
  // Escape ends the nested dialog, "after" then runs in the outer loop again, and the second
  // Escape ends the outer dialog.
  EXPECT_EQ(Run(kTimedText, "focus-id 130\nclick-id 110\nprobe inner\nkey Escape\nprobe after\nkey Escape\n"),
            IDCANCEL);
  EXPECT_EQ(g_rec.nestedResult, IDCANCEL);
  EXPECT_NE(outer, 0);
  EXPECT_EQ(outerEnabledInside, FALSE);
  EXPECT_EQ(outerEnabledAfter, TRUE);
  EXPECT_EQ(activeAfter, outer);
  EXPECT_EQ(focusAfter, 110);  // where the click left it
  EXPECT_EQ(IsWindowEnabled(owner), TRUE);
}

TEST_F(Dialogs, TimersOfOtherWindowsKeepFiringUnderADialog) {
  // Static because the timer callback is a lambda without captures. It is zeroed separately since
  // a static keeps its value if the test runs more than once in a process.
  static int ticks = 0;
  ticks = 0;
  SetTimer(owner, 1, 100, [](HWND, UINT, UINT, DWORD) { ++ticks; });
  int seen = -1;
  probes["t"] = [&] { seen = ticks; };
  EXPECT_EQ(Run(kTimedText, "wait 1000\nprobe t\nkey Escape\n"), IDCANCEL);
  // A timer of 100 ms over a wait of 1000 ms gives exactly 10 ticks; the probe takes the count
  // before Escape closes the dialog.
  EXPECT_EQ(seen, 10);
}

// ---- System menu ----------------------------------------------------------------------------

TEST_F(Dialogs, TheSystemMenuIsAPerWindowCopyThatRevertReplaces) {
  HWND d = CreateDialog(platform::kModuleInstance, kTimedText, owner, RecordingProc);
  HMENU menu = GetSystemMenu(d, FALSE);
  ASSERT_NE(menu, 0);
  EXPECT_EQ(GetSystemMenu(d, FALSE), menu);
  // EnableMenuItem returns the item's previous state, here enabled, and -1 for an item that does
  // not exist.
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED | MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu, 4711, MF_BYCOMMAND), -1);
  // A greyed Close closes nothing.
  SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(g_rec.commands.empty());
  // Passing TRUE drops the window's own copy and returns 0 rather than a handle. The greyed state
  // goes with it, so the same SC_CLOSE now reaches the dialog as a Cancel command.
  EXPECT_EQ(GetSystemMenu(d, TRUE), 0);
  SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(g_rec.commands, (std::vector<int>{IDCANCEL}));
  HMENU fresh = GetSystemMenu(d, FALSE);
  EXPECT_EQ(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED));
  DestroyWindow(d);
}

// What a host lets the desktop drag is the dialog's caption as its own hit
// test has it, its system-menu box left out.
TEST_F(Dialogs, TheCaptionAHostDragsIsWhereTheDialogsHitTestSaysCaption) {
  HWND d = CreateDialog(platform::kModuleInstance, kTimedText, owner, RecordingProc);
  ASSERT_NE(d, 0);
  std::vector<platform::TopLevelView> views;
  host->Windows()->TopLevels(views);
  auto view = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.hwnd == d; });
  ASSERT_NE(view, views.end());
  RECT r;
  GetWindowRect(d, &r);
  // The rectangle is relative to the window: a frame of 4 pixels, then the system-menu box 18 wide
  // in a caption 18 high. It therefore spans 22 to width - 4 across and 4 to 22 down.
  EXPECT_EQ(view->caption, (platform::Rect{4 + 18, 4, r.right - r.left - 4, 4 + 18}));
  int captions = 0;
  int mismatches = 0;
  for (int y = 0; y < r.bottom - r.top; ++y) {
    for (int x = 0; x < r.right - r.left; ++x) {
      // Hit testing takes screen coordinates while the caption rectangle is relative to the
      // window, hence the added r.left and r.top.
      const auto hit = static_cast<int>(SendMessage(d, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y)));
      captions += hit == HTCAPTION ? 1 : 0;
      if ((hit == HTCAPTION) != view->caption.contains(x, y)) ++mismatches;
    }
  }
  // Guards against a hollow match in which neither side reports any caption at all.
  EXPECT_GT(captions, 0);
  EXPECT_EQ(mismatches, 0);
  DestroyWindow(d);
}

TEST_F(Dialogs, TheSystemMenuBoxDropsTheMenuAndItsCloseWorks) {
  bool shown = false;
  // Probes may feed further script lines. That is needed here because the positions are known only
  // at run time: this one clicks the box and queues "menu", which measures the open menu and
  // clicks Close. The offset of 10 falls inside the box, which covers 4 to 22.
  probes["box"] = [&] {
    RECT r;
    GetWindowRect(Active(), &r);
    host->Feed("move " + std::to_string(r.left + 10) + " " + std::to_string(r.top + 10) + "\nclick left\nprobe menu\n");
  };
  probes["menu"] = [&] {
    // "#32768" is the window class of menus, so finding such a window means that the menu is open.
    HWND menu = FindWindow("#32768", nullptr);
    shown = menu != 0;
    if (!shown) return;
    RECT r;
    GetWindowRect(menu, &r);
    host->Feed("move " + std::to_string(r.left + 20) + " " + std::to_string(r.top + 2 + 18 + 8 + 9) + "\nclick left\n");
  };
  EXPECT_EQ(Run(kTimedText, "probe box\n"), IDCANCEL);
  EXPECT_TRUE(shown);
}

TEST_F(Dialogs, AltSpaceOpensTheSystemMenuForTheKeyboard) {
  bool shown = false;
  probes["menu"] = [&] { shown = FindWindow("#32768", nullptr) != 0; };
  // Down twice passes the separator to Close.
  EXPECT_EQ(Run(kTimedText, "keydown Alt\nkey Space\nkeyup Alt\nprobe menu\nkey Down\nkey Down\nkey Return\n"),
            IDCANCEL);
  EXPECT_TRUE(shown);
  // Esc leaves the menu and nothing else.
  EXPECT_EQ(Run(kTimedText, "keydown Alt\nkey Space\nkeyup Alt\nkey Escape\nkey Return\n"), IDOK);
}

// ---- Message boxes -------------------------------------------------------------------------

TEST_F(Dialogs, MessageBoxesAnswerByTheirStyle) {
  struct Case {
    UINT type;
    const char* script;
    int result;
  };
  // Covers which button is the default, what Esc answers and how the keys move. MB_DEFBUTTON2
  // makes No the default of Yes/No. In Yes/No/Cancel, three times Right goes through No and Cancel
  // back to Yes, and Left from Yes wraps to Cancel.
  const Case cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, "key Escape\n", IDOK},
      {MB_OK, "key Return\n", IDOK},
      {MB_OKCANCEL, "key Escape\n", IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, "key Return\n", IDNO},
      {MB_YESNO, "key Escape\nclick-id 6\n", IDYES},  // no Cancel: Esc does nothing
      {MB_YESNOCANCEL | MB_ICONQUESTION, "key Tab\nkey Return\n", IDNO},
      {MB_RETRYCANCEL | MB_ICONHAND, "keydown Alt\nkey R\nkeyup Alt\n", IDRETRY},
      // The buttons are one group (the first has WS_GROUP): arrows wrap
      // within it and never reach the icon or the text.
      {MB_YESNOCANCEL, "key Right\nkey Right\nkey Right\nkey Return\n", IDYES},
      {MB_YESNOCANCEL, "key Left\nkey Return\n", IDCANCEL},
  };
  for (const auto& c : cases) {
    // The count keeps growing over the cases, so it is read before each box and compared with one
    // more afterwards.
    int beeps = platform::testing::BeepCount();
    host->Feed(c.script);
    EXPECT_EQ(MessageBox(owner, "Something happened.", "Strolla2", c.type), c.result) << c.script;
    EXPECT_EQ(platform::testing::BeepCount(), beeps + 1);
    EXPECT_EQ(IsWindowEnabled(owner), TRUE);
  }
}

TEST_F(Dialogs, AMessageBoxShowsItsIconAndTextCentred) {
  HICON icon = 0;
  std::string text, caption;
  RECT r{};
  probes["m"] = [&] {
    HWND box = Active();
    caption = Text(box);
    GetWindowRect(box, &r);
    // Walks the box's children and tells them apart by behaviour: the icon control is the one that
    // answers STM_GETICON with a handle, the text the one whose style has SS_NOPREFIX, which keeps
    // "&" from being taken as a mnemonic mark.
    for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
      if (HICON i = static_cast<HICON>(SendMessage(c, STM_GETICON, 0, 0)); i != 0) icon = i;
      if ((GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) != 0) text = Text(c);
    }
  };
  host->Feed("probe m\nkey Return\n");
  EXPECT_EQ(MessageBox(owner, "Disk & memory", nullptr, MB_OK | MB_ICONHAND), IDOK);
  EXPECT_EQ(icon, LoadIcon(0, IDI_HAND));
  EXPECT_EQ(text, "Disk & memory");
  // A null caption falls back to "Error".
  EXPECT_EQ(caption, "Error");
  // 320 is the middle of the 640-pixel screen width; the tolerance of 1 allows for rounding when
  // the box's width is odd.
  EXPECT_NEAR((r.left + r.right) / 2, 320, 1);
}

// ---- Icons ------------------------------------------------------------------------------------

TEST_F(Dialogs, IconsOfTheSystemAndOfTheModule) {
  for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
    EXPECT_NE(LoadIcon(0, id), 0);
  EXPECT_NE(LoadIcon(0, IDI_HAND), LoadIcon(0, IDI_EXCLAMATION));
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32600)), 0);
  HICON program = LoadIcon(platform::kModuleInstance, MAKEINTRESOURCE(100));
  EXPECT_NE(program, 0);
  EXPECT_EQ(LoadIcon(platform::kModuleInstance, MAKEINTRESOURCE(101)), 0);
  // A name of "#" and decimal digits stands for the integer id, so it finds the same icon as
  // MAKEINTRESOURCE(100). The bad names below have no digits, a stray letter, the id 0, or a
  // number too big for 16 bits.
  EXPECT_EQ(LoadIcon(platform::kModuleInstance, "#100"), program);
  for (const char* bad : {"ICON", "#", "#10x", "#0", "#999999"})
    EXPECT_EQ(LoadIcon(platform::kModuleInstance, bad), 0) << bad;
  // Drawn into the owner's black client area, the program's icon leaves
  // its mark, and a bad handle draws nothing.
  HDC dc = GetDC(owner);
  EXPECT_EQ(DrawIcon(dc, 10, 10, 0x1234), FALSE);
  EXPECT_EQ(DrawIcon(dc, 10, 10, program), TRUE);
  // Looks at the 32 x 32 square at 10,10, which is 1024 pixels, and asks for more than 200 of them
  // to be no longer black.
  int coloured = 0;
  for (int y = 10; y < 42; ++y)
    for (int x = 10; x < 42; ++x) coloured += GetPixel(dc, x, y) != RGB(0, 0, 0) ? 1 : 0;
  ReleaseDC(owner, dc);
  EXPECT_GT(coloured, 200);
}

// ---- The dump -----------------------------------------------------------------------------------

TEST_F(Dialogs, TheDumpListsEveryWindowOnceInAStableOrder) {
  // A writable array, because mkstemp replaces the X characters in place. The descriptor is closed
  // at once: only the unique name is needed, for the script's dump command.
  char path[] = "/tmp/strolla2-dump-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // Focusing Cancel first gives the dump a telling state: Cancel is listed as focused and default
  // while OK has lost the default look.
  EXPECT_EQ(Run(kTimedText, "focus-id 2\ndump " + std::string(path) + "\nkey Escape\n"), IDCANCEL);
  FILE* f = std::fopen(path, "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) lines.emplace_back(line);
  std::fclose(f);
  // Removed before the lines are checked, so a failing check leaves no file behind.
  std::remove(path);
  ASSERT_EQ(lines.size(), 22u);  // the dialog, its 20 controls, the owner
  // rfind with position 0 can match only at the very start, so a result of 0 means that the line
  // begins with this text.
  EXPECT_EQ(lines[0].rfind("#32770 id=0 text=\"Timed Text\" rect=", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("enabled=1 visible=1 checked=- focused=0 default=-"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("  EDIT id=103 text=\"\"", 0), 0u) << lines[1];
  EXPECT_NE(lines[10].find("BUTTON id=1 text=\"OK\""), std::string::npos) << lines[10];
  EXPECT_NE(lines[10].find("focused=0 default=0"), std::string::npos) << lines[10];
  EXPECT_NE(lines[11].find("BUTTON id=2 text=\"Cancel\""), std::string::npos) << lines[11];
  EXPECT_NE(lines[11].find("focused=1 default=1"), std::string::npos) << lines[11];
  EXPECT_NE(lines[20].find("BUTTON id=1004 "), std::string::npos);
  EXPECT_NE(lines[20].find("checked=0"), std::string::npos);
  EXPECT_EQ(lines[21].rfind("TestOwner id=0", 0), 0u) << lines[21];
  // The owner is listed as disabled because the dump is taken while the modal dialog is running.
  EXPECT_NE(lines[21].find("enabled=0"), std::string::npos);
}

}  // namespace
