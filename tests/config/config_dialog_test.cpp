// The configuration dialog in-process, driven through the headless host
// with real clicks and keys, and looked at from probes while it is open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/help/help.h"
#include "platform/orvek/orvek.h"
#include "platform/testing/testing.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;
using namespace config_ids;

// Drives a settings dialog with scripted clicks and keys, looks at it through named probes while
// it is open, and compares the profile file afterwards. A typical test seeds the file through
// windir, registers lambdas in probes, calls RunSetup or RunSetupAgain, then reads Ini or Key.
// Probes copy what they see into locals captured by reference, because the controls are gone once
// the run returns. The small readers here query the open dialog, so they belong inside a probe.
// One test also forks runs and kills them, and another calls PlaceHelpFileName directly on
// buffers.
std::vector<std::string> ListItems() {
  std::vector<std::string> items;
  const auto count = static_cast<int>(SendMessage(Item(kTextList), LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT carries no buffer length, so this array has to be larger than the longest row
    // plus its terminating zero.
    char text[256] = {};
    SendMessage(Item(kTextList), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// LB_GETCURSEL answers LB_ERR, which is -1, when no row is selected; the tests compare with that
// value directly.
int Selection() { return static_cast<int>(SendMessage(Item(kTextList), LB_GETCURSEL, 0, 0)); }
bool Checked(int id) { return IsDlgButtonChecked(GetActiveWindow(), id) != 0; }

using Config = SetupFixture;

TEST_F(Config, TheFirstOpeningShowsTheDefaultsAndCancelWritesNothingMore) {
  // Set by the probe and checked after the run: without it, a probe that was never reached would
  // let its expectations pass unseen.
  bool looked = false;
  probes["open"] = [&] {
    looked = true;
    EXPECT_EQ(TextOf(GetActiveWindow()), "Strolla2 Screen Saver");
    EXPECT_EQ(ListItems(), std::vector<std::string>{"The Pellimar Series"});
    EXPECT_EQ(Selection(), -1);
    EXPECT_TRUE(Checked(kTextAtRandom));
    EXPECT_FALSE(Checked(kTextFixed));
    EXPECT_TRUE(Checked(kMovementBouncing));
    EXPECT_EQ(GetScrollPos(Item(kSpeed), SB_CTL), 1);
    EXPECT_EQ(GetScrollPos(Item(kDuration), SB_CTL), 6);
    int min = 0, max = 0;
    GetScrollRange(Item(kSpeed), SB_CTL, &min, &max);
    // Packs both ends of the range into one number: 1 to 50 gives 1 * 1000 + 50 = 1050, and 1 to
    // 120 below gives 1120.
    EXPECT_EQ(min * 1000 + max, 1050);
    GetScrollRange(Item(kDuration), SB_CTL, &min, &max);
    EXPECT_EQ(min * 1000 + max, 1120);
    EXPECT_FALSE(Checked(kPasswordProtected));
    EXPECT_FALSE(Enabled(kSetPassword));
    EXPECT_FALSE(Enabled(kAdd));
    EXPECT_FALSE(Enabled(kDelete));
    EXPECT_EQ(GetFocus(), Item(IDOK));
  };
  EXPECT_EQ(RunSetup("probe open\nkey Escape\n"), 1);
  EXPECT_TRUE(looked);
  // Only the count and the default text are in the file. Keys that OK would write, such as Elapse
  // and Movement, must be absent after Escape.
  EXPECT_EQ(Ini(), "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=The Pellimar Series\n");
}

TEST_F(Config, TheTextListShowsWholeRowsInTheDialogsFont) {
  int height = 0;
  int row = 0;
  probes["open"] = [&] {
    HWND list = Item(kTextList);
    RECT r;
    GetWindowRect(list, &r);
    height = r.bottom - r.top - 2;  // inside its border
    HDC dc = GetDC(list);
    // The metrics belong to whatever font is selected in the device context, so the list's own
    // font goes in first. The previous object is put back before the context is released.
    HGDIOBJ kept = SelectObject(dc, static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    row = tm.tmHeight;
    SelectObject(dc, kept);
    ReleaseDC(list, dc);
  };
  EXPECT_EQ(RunSetup("probe open\nkey Escape\n"), 1);
  // Stops here if the probe never ran, since the remainder below would then divide by zero.
  ASSERT_GT(row, 0);
  // A remainder would be a partly visible row: with 16-pixel rows, a height of 64 shows four whole
  // ones, while 70 would leave 6 pixels of a fifth.
  EXPECT_EQ(height % row, 0) << height << " / " << row;
  EXPECT_GE(height / row, 2);
}

TEST_F(Config, OkWritesTheDialogsKeysAndRandomModeLeavesSelectedAlone) {
  // Selected=7 points far beyond the single text. In random mode it is neither used nor corrected,
  // so it must come back unchanged.
  windir.Write(
      "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=One\nSelected=7\nAttr=-19 0 0 0 400 255 0 0 0 3 2 1 34 10 20 "
      "30\n");
  EXPECT_EQ(RunSetup("click-id 1\n"), 1);
  // Keys already present keep their place and the missing ones follow in the order OK writes them,
  // which is why Attr stands before Elapse here but after PWProtected in a file that starts
  // without it.
  EXPECT_EQ(Ini(),
            "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=One\nSelected=7\n"
            "Attr=-19 0 0 0 400 255 0 0 0 3 2 1 34 10 20 30\n"
            "Elapse=1\nDispDur=6\nPWProtected=0\nFont=Arial\nMovement=300\nString=2009\n");
}

TEST_F(Config, OkInFixedModeWritesSelectedFirstAndTheTextsAfterString) {
  // Keys appear in the file in the order of their first writes.
  EXPECT_EQ(RunSetup("click-id 2010\nfocus-id 2006\nkey Home\nfocus-id 2019\ntype z\nclick-id 2021\nclick-id 1\n"), 1);
  // MaxStrings is already in the file when OK is pressed, so it changes from 1 to 2 in place.
  // String1 is new and lands at the very end. Selected is 0 because Home marked the first row, and
  // "z" sorts after it.
  EXPECT_EQ(Ini(),
            "[ScreenSaver.strolla2]\nMaxStrings=2\nString0=The Pellimar Series\nSelected=0\nElapse=1\nDispDur=6\n"
            "PWProtected=0\nAttr=-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255\nFont=Arial\nMovement=300\nString=2010\n"
            "String1=z\n");
}

TEST_F(Config, FixedModeWithNothingSelectedIsRefusedAndWritesNothing) {
  // The texts are stored against the list's order, so even a partial rewrite by the refused OK
  // would show, for instance as String0=a.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=2\nString0=b\nString1=a\n");
  const std::string before = Ini();
  ShownBox box;
  bool stillOpen = false;
  probes["refusal"] = [&] { box = MessageBoxShown(); };
  // The dialog must survive the refusal with its edits intact: fixed mode is still marked, and the
  // speed bar is still at 2, one step right of its opening value of 1.
  probes["after"] = [&] {
    stillOpen = TextOf(GetActiveWindow()) == "Strolla2 Screen Saver" && Checked(kTextFixed) &&
                GetScrollPos(Item(kSpeed), SB_CTL) == 2;
  };
  // Return dismisses the message box, and the final Escape then cancels the dialog that is still
  // open behind it.
  EXPECT_EQ(RunSetup("scroll-id 101 right\nclick-id 2010\nclick-id 1\nprobe refusal\nkey Return\nprobe after\n"
                     "key Escape\n"),
            1);
  EXPECT_EQ(box.text, "A string must be selected");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, LoadIcon(0, IDI_EXCLAMATION));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Ini(), before);
}

TEST_F(Config, TheListIsSortedAndSelectedIndexesTheSortedOrder) {
  windir.Write(
      "[ScreenSaver.strolla2]\nMaxStrings=3\nString0=Zulu\nString1=alpha\nString2=Mike\nString=2010\n"
      "Selected=2\n");
  probes["open"] = [&] {
    // The order ignores case: by plain byte values "alpha" would come last, after "Mike" and
    // "Zulu".
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"alpha", "Mike", "Zulu"}));
    // Row 2 is "Zulu", although String2 in the file is "Mike": the index is applied after sorting,
    // not to the key numbers.
    EXPECT_EQ(Selection(), 2);
    // The selection made at opening does not enable Delete.
    EXPECT_FALSE(Enabled(kDelete));
  };
  EXPECT_EQ(RunSetup("probe open\nclick-id 1\n"), 1);
  // OK stores the texts in list order, so from here on String2 and Selected=2 name the same text,
  // "Zulu".
  EXPECT_EQ(Key("String0"), "alpha");
  EXPECT_EQ(Key("String1"), "Mike");
  EXPECT_EQ(Key("String2"), "Zulu");
  EXPECT_EQ(Key("Selected"), "2");

  // Selected beyond the list: nothing is marked, and OK asks for a text.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nString=2010\nSelected=5\n");
  // Starts at 0 so that the expected -1 can only come from the probe.
  int selection = 0;
  bool asked = false;
  probes["open"] = [&] { selection = Selection(); };
  probes["asked"] = [&] { asked = TextOf(GetActiveWindow()) == "Error"; };
  // Return closes the error box and Escape the dialog. Without the Escape the dialog would remain
  // open, because the refused OK does not end it.
  EXPECT_EQ(RunSetupAgain("probe open\nclick-id 1\nprobe asked\nkey Return\nkey Escape\n"), 1);
  EXPECT_EQ(selection, -1);
  EXPECT_TRUE(asked);
}

TEST_F(Config, AddAndDeleteEditTheListAndAShorterListLeavesTheOldKeys) {
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=5\nString0=e\nString1=d\nString2=c\nString3=b\nString4=a\n");
  std::vector<bool> addEnabled;
  // Called three times: with the edit field empty, after "x" is typed, and after Backspace empties
  // it again.
  probes["add?"] = [&] { addEnabled.push_back(Enabled(kAdd)); };
  std::vector<std::string> afterAdds;
  bool deleteStaysEnabled = false;
  int selectionAfterDelete = 0;
  probes["added"] = [&] { afterAdds = ListItems(); };
  probes["deleted"] = [&] {
    // Deleting clears the selection but leaves the Delete button enabled, so a press with no row
    // marked is possible. The probe sends exactly that command, and the later contents show that
    // it removed nothing.
    deleteStaysEnabled = Enabled(kDelete);
    selectionAfterDelete = Selection();
    // Delete with nothing selected does nothing.
    SendMessage(GetActiveWindow(), WM_COMMAND, kDelete, MAKELONG(Item(kDelete), BN_CLICKED));
  };
  const std::string script =
      "probe add?\nfocus-id 2019\ntype x\nprobe add?\nkey Backspace\nprobe add?\ntype f\n"
      "click-id 2021\nclick-id 2021\nprobe added\n"
      // Select "a" (the first row) and delete it, then the two "f"s at the end.
      "click-id 2006\nkey Home\nclick-id 2022\nprobe deleted\n"
      "focus-id 2006\nkey End\nclick-id 2022\nfocus-id 2006\nkey End\nclick-id 2022\n"
      "focus-id 2006\nkey End\nclick-id 2022\nclick-id 1\n";
  EXPECT_EQ(RunSetup(script), 1);
  EXPECT_EQ(addEnabled, (std::vector<bool>{false, true, false}));
  // Add was pressed twice without retyping: the typed text stays in the field, and duplicates are
  // accepted as separate rows.
  EXPECT_EQ(afterAdds, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "f"}));
  EXPECT_TRUE(deleteStaysEnabled);
  EXPECT_EQ(selectionAfterDelete, -1);
  // Seven rows lose four: "a" from the top, then "f", "f" and "e" from the bottom. That leaves
  // "b", "c" and "d", stored as String0 to String2.
  EXPECT_EQ(Key("MaxStrings"), "3");
  EXPECT_EQ(Key("String0"), "b");
  EXPECT_EQ(Key("String1"), "c");
  EXPECT_EQ(Key("String2"), "d");
  EXPECT_EQ(Key("String3"), "b");  // beyond MaxStrings: left as it was
  EXPECT_EQ(Key("String4"), "a");
  // The dialog stayed in random mode, where OK does not write Selected. Key gives "(none)" for a
  // key that is absent.
  EXPECT_EQ(Key("Selected"), "(none)");
}

TEST_F(Config, TextsAreStoredSoThatTheyReadBackExactly) {
  // The script's type drops blanks at the end of its line: Space keys give them.
  const std::string awkward[] = {"  lead & = [x] ;semi", "trail\nkey Space\nkey Space", "\"quoted\"",
                                 "caf\xC3\xA9 \xE2\x82\xAC"};
  std::string script;
  // Add leaves the old text in the field, so each round selects it with Home and Shift+End and
  // deletes it before typing. Otherwise the texts would run together.
  for (const auto& text : awkward) {
    script +=
        "focus-id 2019\nkey Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\ntype " + text + "\nclick-id 2021\n";
  }
  // 130 characters are added as their first 127.
  script += "focus-id 2019\nkey Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\ntype " + std::string(130, 'z') +
            "\nclick-id 2021\nclick-id 1\n";
  EXPECT_EQ(RunSetup(script), 1);
  std::vector<std::string> stored;
  // Six keys are read: the four awkward texts, the default text that was already in the list, and
  // the long one.
  for (int i = 0; i < 6; ++i) stored.push_back(Key(("String" + std::to_string(i)).c_str()));
  // Listed in sorted order, not in the order typed. The leading blanks sort first, and "trail"
  // must keep the two blanks that the Space keys gave it.
  std::vector<std::string> expected = {"  lead & = [x] ;semi", "\"quoted\"", "caf\xC3\xA9 \xE2\x82\xAC",
                                       "The Pellimar Series",  "trail  ",    std::string(127, 'z')};
  EXPECT_EQ(stored, expected);
}

// A section of `count` texts, "t00000" onwards, stored in the list's order.
std::string TextsFile(int count) {
  std::string file = "[ScreenSaver.strolla2]\nMaxStrings=" + std::to_string(count) + "\n";
  char line[40];
  for (int i = 0; i < count; ++i) {
    // The zero padding makes text order equal number order up to t99999, so sorting leaves row i
    // holding the text numbered i. The longest line, "String65534=t65534" with its newline, fits
    // well within the 40 bytes.
    std::snprintf(line, sizeof line, "String%d=t%05d\n", i, i);
    file += line;
  }
  return file;
}

// 65,535 texts: the list holds and gives back every one (those past 32,767
// included), refuses one more, and OK stores them all with a count that fits.
TEST_F(Config, AFullListOfTextsIsStoredWholeAndRefusesOneMore) {
  // 65535 is the largest value an unsigned 16-bit count can hold; one more would wrap to 0.
  const std::string full = TextsFile(65535);
  windir.Write(full);
  LRESULT countAfterAdd = 0;
  std::string text40000;
  probes["added"] = [&] {
    countAfterAdd = SendMessage(Item(kTextList), LB_GETCOUNT, 0, 0);
    char text[16] = {};
    // Row 40000 lies past the signed 16-bit range, where it would turn into 40000 - 65536 =
    // -25536.
    SendMessage(Item(kTextList), LB_GETTEXT, 40000, reinterpret_cast<LPARAM>(text));
    text40000 = text;
  };
  EXPECT_EQ(RunSetup("focus-id 2019\ntype a\nclick-id 2021\nprobe added\nclick-id 1\n"), 1);
  EXPECT_EQ(countAfterAdd, 65535);
  // This also confirms the refusal: "a" sorts before "t00000", so had it been added, row 40000
  // would read "t39999".
  EXPECT_EQ(text40000, "t40000");
  const std::string after = Ini();
  // Only the dialog's other keys were added, after the texts.
  ASSERT_TRUE(after.starts_with(full)) << after.substr(0, 200);
  EXPECT_EQ(after.substr(full.size()),
            "Elapse=1\nDispDur=6\nPWProtected=0\nAttr=-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255\nFont=Arial\n"
            "Movement=300\nString=2009\n");
}

// OK over a long list, killed at random moments: the file is always the
// one before OK or the one after it, never a part of each.
TEST_F(Config, AKillAtAnyMomentOfOkLeavesTheOldFileOrTheNewOne) {
  // Stored in the reverse of the list's order, so that OK rewrites every text.
  std::string before = "[ScreenSaver.strolla2]\nMaxStrings=3000\n";
  // The texts run from String0=t9999 down to String2999=t7000. All have four digits, so sorting
  // them reverses the whole list.
  for (int i = 0; i < 3000; ++i) before += "String" + std::to_string(i) + "=t" + std::to_string(9999 - i) + "\n";
  // Runs set-up in a child until it ends or, after `killAfter`, is killed.
  auto run = [&](const char* script, std::chrono::microseconds killAfter) {
    // Each run starts from the same file, so what an earlier run left in it cannot influence the
    // result.
    windir.Write(before);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    // The child must end here: going on would run the rest of the test in two processes at once.
    // _exit also skips the exit handlers inherited from the parent.
    if (pid == 0) _exit(RunSetup(script));
    int status = 0;
    bool ended = false;
    // A zero duration means the run is not killed, and only the blocking wait below applies. The
    // two timing runs use this.
    if (killAfter.count() > 0) {
      // Killed at that moment unless it has ended by then: a child that ends
      // early is not waited for, so a slow first run on a busy machine (and
      // so a wide spread of moments) does not make every later run as slow.
      const auto moment = start + killAfter;
      while (!ended && std::chrono::steady_clock::now() < moment) {
        // With WNOHANG, waitpid returns 0 while the child is running and its pid once it has
        // ended. In the second case the child has been reaped and must not be waited for or killed
        // again.
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its writing. It
      // still has to be reaped by the wait below.
      if (!ended) kill(pid, SIGKILL);
    }
    // Repeats only when a signal interrupted the wait. It is skipped when the polling above has
    // already reaped the child.
    while (!ended && waitpid(pid, &status, 0) != pid && errno == EINTR) {
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  };
  // Opening and cancelling gives the time spent before OK matters, and the assertion after it
  // shows that this part leaves the file alone.
  const auto opening = run("key Escape\n", {});
  ASSERT_EQ(Ini(), before);
  const auto whole = run("click-id 1\n", {});
  const std::string after = Ini();
  ASSERT_NE(after, before);
  // The smallest text, t7000, was stored last and now comes first, which proves that OK really
  // rewrote the list in sorted order.
  ASSERT_TRUE(after.find("String0=t7000\n") != std::string::npos);
  // The moments fall from a little before OK is pressed to a little after
  // the run would have ended.
  std::mt19937 random(20);
  // (On a loaded machine the opening alone may take longer than a whole run
  // once did: the bounds are put in order, as the distribution needs them.)
  const std::int64_t first = opening.count() * 9 / 10;
  // For example, an opening of 20,000 microseconds and a whole run of 30,000 give kills between
  // 18,000 and 33,001.
  const std::int64_t last = whole.count() * 11 / 10 + 1;
  std::uniform_int_distribution<std::int64_t> moment(std::min(first, last), std::max(first, last));
  int old = 0;
  for (int i = 0; i < 50; ++i) {
    run("click-id 1\n", std::chrono::microseconds(moment(random)));
    const std::string now = Ini();
    ASSERT_TRUE(now == before || now == after) << "kill " << i << ": " << now.size() << " bytes";
    // Counts the runs that left the old file. The number is only recorded, not checked, because it
    // depends on the machine's speed, and either file is a valid outcome.
    old += now == before ? 1 : 0;
  }
  RecordProperty("old", old);
  // A writer that comes after finds nothing in its way and leaves nothing behind.
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.strolla2", "Elapse", "2", "control.ini"), TRUE);
  // Looked at after the extra write, so other files that a killed run may have left must be gone
  // by now. The lock file may stay.
  for (const std::string& name : windir.Entries())
    EXPECT_TRUE(name == "control.ini" || name == "control.ini.lock") << name;
}

TEST_F(Config, ScrollCodesMoveAndClampBothBars) {
  struct Case {
    int bar;
    int start;
    WORD code;
    WORD thumb;
    int expected;
  };
  // Besides clamping, the table fixes the steps: a line moves by 1 and a page by 2, as 10 to 8
  // shows. A thumb value of 0xFFFF counts as -1 and so clamps to 1, where an unsigned reading
  // would give 50. Thumb position, top, bottom and end-scroll move nothing.
  const Case cases[] = {
      {kSpeed, 49, SB_PAGERIGHT, 0, 50},       {kSpeed, 1, SB_LINELEFT, 0, 1},
      {kSpeed, 10, SB_LINERIGHT, 0, 11},       {kSpeed, 10, SB_PAGELEFT, 0, 8},
      {kSpeed, 2, SB_PAGELEFT, 0, 1},          {kSpeed, 50, SB_LINERIGHT, 0, 50},
      {kSpeed, 10, SB_THUMBTRACK, 33, 33},     {kSpeed, 10, SB_THUMBTRACK, 0, 1},
      {kSpeed, 10, SB_THUMBTRACK, 0xFFFF, 1},  {kSpeed, 10, SB_THUMBTRACK, 900, 50},
      {kSpeed, 10, SB_THUMBPOSITION, 30, 10},  {kSpeed, 10, SB_TOP, 0, 10},
      {kSpeed, 10, SB_BOTTOM, 0, 10},          {kSpeed, 10, SB_ENDSCROLL, 0, 10},
      {kDuration, 119, SB_PAGERIGHT, 0, 120},  {kDuration, 120, SB_LINERIGHT, 0, 120},
      {kDuration, 6, SB_THUMBTRACK, 120, 120}, {kDuration, 1, SB_PAGELEFT, 0, 1},
  };
  probes["codes"] = [&] {
    HWND dialog = GetActiveWindow();
    for (const auto& c : cases) {
      HWND bar = Item(c.bar);
      SetScrollPos(bar, SB_CTL, c.start, TRUE);
      // The message goes to the dialog, as a real bar would send it, with the thumb position in
      // the low half of the last parameter and the bar's handle in the high half.
      SendMessage(dialog, WM_HSCROLL, c.code, MAKELONG(c.thumb, bar));
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected) << c.bar << " from " << c.start << " code " << c.code;
    }
    // Restores the opening values, because the scripted pointer steps that follow are reckoned
    // from 1 and 6.
    SetScrollPos(Item(kSpeed), SB_CTL, 1, TRUE);
    SetScrollPos(Item(kDuration), SB_CTL, 6, TRUE);
  };
  // Then the pointer: arrows, the shaft and the thumb of both bars.
  EXPECT_EQ(RunSetup("probe codes\nscroll-id 101 right\nscroll-id 101 page-right\nscroll-id 101 right\n"
                     "scroll-id 101 left\nscroll-id 2012 thumb 100\nscroll-id 2012 page-left\n"
                     "scroll-id 2012 left\nclick-id 1\n"),
            1);
  // Right, page-right, right and left take the speed from 1 to 2, 4, 5 and back to 4.
  EXPECT_EQ(Key("Elapse"), "4");
  int dispDur = std::stoi(Key("DispDur"));
  // From about 100, a page left takes off 2 and a line left 1, hence the 3.
  EXPECT_NEAR(dispDur, 100 - 3, 1);  // the thumb lands within a pixel's worth of 100
}

TEST_F(Config, EachMovementAndTheTextModeAreTheButtonsPressedLast) {
  // The loop relies on the movement buttons having consecutive ids from the first to the last.
  for (int id = kMovementBouncing; id <= kMovementRandom; ++id) {
    // Fixed mode is pressed and then random, so the last press has to win. It also keeps OK from
    // being refused, as no text is selected.
    std::string script = "click-id " + std::to_string(id) + "\nclick-id 2010\nclick-id 2009\nclick-id 1\n";
    UseHost({});
    ResetSaver();
    EXPECT_EQ(RunSetup(script), 1);
    EXPECT_EQ(Key("Movement"), std::to_string(id));
    EXPECT_EQ(Key("String"), "2009");
  }
}

TEST_F(Config, ThePasswordBoxTogglesSetPasswordAndOnlyOkStoresIt) {
  std::vector<bool> setPassword;
  probes["set?"] = [&] { setPassword.push_back(Enabled(kSetPassword)); };
  // Three clicks leave the box ticked when Escape comes, so the missing key below shows that a
  // tick alone stores nothing.
  EXPECT_EQ(RunSetup("click-id 108\nprobe set?\nclick-id 108\nprobe set?\nclick-id 108\nprobe set?\nkey Escape\n"), 1);
  EXPECT_EQ(setPassword, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Key("PWProtected"), "(none)");
  EXPECT_EQ(RunSetupAgain("click-id 108\nclick-id 1\n"), 1);
  EXPECT_EQ(Key("PWProtected"), "1");
  bool ticked = false;
  probes["open"] = [&] { ticked = Checked(kPasswordProtected) && Enabled(kSetPassword); };
  // Reopening finds the stored tick; the click then clears it, and OK writes an explicit 0 instead
  // of removing the key.
  EXPECT_EQ(RunSetupAgain("probe open\nclick-id 108\nclick-id 1\n"), 1);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(Key("PWProtected"), "0");
}

TEST_F(Config, AfterTheChangePasswordDialogTheFocusIsOnOk) {
  // Protection is on from the start, because otherwise the button that opens the password dialog
  // would be disabled.
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n");
  std::string nested;
  bool focusOnOk = false;
  probes["nested"] = [&] { nested = TextOf(GetActiveWindow()); };
  probes["back"] = [&] { focusOnOk = GetFocus() == Item(IDOK); };
  // OK has the focus when the dialog opens, so the script first moves it to another button.
  // Finding it on OK later then means that it was put back there.
  EXPECT_EQ(RunSetup("focus-id 2023\nclick-id 109\nprobe nested\nkey Escape\nprobe back\nkey Escape\n"), 1);
  EXPECT_EQ(nested, "Change Password");
  EXPECT_TRUE(focusOnOk);

  // A procedure that cannot be bound: the button does nothing.
  std::string active;
  probes["unbound"] = [&] {
    platform::testing::TestSeams().failMakeProcInstance = 1;
    // A modal dialog would run inside this SendMessage. Both commands must return with the
    // configuration dialog still the active window, which the caption read below confirms.
    SendMessage(GetActiveWindow(), WM_COMMAND, kSetPassword, MAKELONG(Item(kSetPassword), BN_CLICKED));
    SendMessage(GetActiveWindow(), WM_COMMAND, kTimedText, MAKELONG(Item(kTimedText), BN_CLICKED));
    active = TextOf(GetActiveWindow());
  };
  EXPECT_EQ(RunSetupAgain("probe unbound\nkey Escape\n"), 1);
  EXPECT_EQ(active, "Strolla2 Screen Saver");
}

TEST_F(Config, HelpOpensContext2100BesideTheModuleAndF1DoesNothing) {
  HWND dialog = 0;
  probes["dialog"] = [&] { dialog = GetActiveWindow(); };
  EXPECT_EQ(RunSetup("probe dialog\nkey F1\nfocus-id 2019\nkey F1\nclick-id 110\nkey Escape\n"), 1);
  // F1 was pressed once on the opening focus and once in the edit field, so a single call can only
  // be the Help button's. The assertion also guards the index that follows.
  ASSERT_EQ(HelpCalls().size(), 1u);
  const HelpCall& call = HelpCalls()[0];
  EXPECT_EQ(call.owner, dialog);
  EXPECT_EQ(call.command, HELP_CONTEXT);
  EXPECT_EQ(call.data, 2100u);
  char module[kHelpPathSize];
  GetModuleFileName(platform::kModuleInstance, module, sizeof module);
  std::string dir(module);
  // Cuts just after the last backslash. If there were none, npos + 1 would wrap to 0 and leave an
  // empty directory.
  dir.resize(dir.rfind('\\') + 1);
  EXPECT_EQ(call.file, dir + "orvek.hlp");
}

TEST(HelpPath, TheHelpFileStandsBesideTheModule) {
  struct Case {
    std::string module;
    std::string expected;
  };
  const std::string deep = "C:" + std::string(kHelpPathSize - 16, 'd') + "\\";  // 13 bytes left over
  // One character longer than the path above, leaving 12 bytes after the separator. The name and
  // its zero would take 10, but the limit is 13, so "?" is expected instead.
  const std::string deeper = "C:" + std::string(kHelpPathSize - 15, 'd') + "\\";
  // The name goes after the last backslash or colon, whichever comes later, as "C:\a\b\c:d" shows.
  // With no separator, or with an empty path, it stands alone.
  const Case cases[] = {
      {"C:\\SAVERS\\X.SCR", "C:\\SAVERS\\orvek.hlp"},
      {"C:\\X.SCR", "C:\\orvek.hlp"},
      {"C:X.SCR", "C:orvek.hlp"},
      {"X.SCR", "orvek.hlp"},
      {"", "orvek.hlp"},
      {"C:\\a\\b\\c:d", "C:\\a\\b\\c:orvek.hlp"},
      {"C:\\" + std::string(200, 'p') + "\\strolla2", "C:\\" + std::string(200, 'p') + "\\orvek.hlp"},
      {deep + "x", deep + "orvek.hlp"},
      {deeper + "x", deeper + "?"},
  };
  for (const auto& c : cases) {
    // Filled with '#' so that a missing terminating zero would show up as stray characters in the
    // comparison.
    std::vector<char> buffer(kHelpPathSize, '#');
    ASSERT_LT(c.module.size(), buffer.size());
    std::copy(c.module.begin(), c.module.end(), buffer.begin());
    buffer[c.module.size()] = '\0';
    PlaceHelpFileName(buffer.data(), static_cast<int>(c.module.size()));
    EXPECT_EQ(std::string(buffer.data()), c.expected) << c.module.size();
  }
  // A separator as the very last character that fits still leaves room for "?".
  std::vector<char> full(kHelpPathSize, 'f');
  // The separator takes the last place before the terminating zero, so nothing can be added after
  // it.
  full[kHelpPathSize - 2] = '\\';
  full[kHelpPathSize - 1] = '\0';
  PlaceHelpFileName(full.data(), kHelpPathSize - 1);
  // The "?" replaces the separator itself: the four bytes at the end are "f", "f", "?" and the
  // zero.
  EXPECT_EQ(std::string(full.data()).substr(kHelpPathSize - 4), "ff?");
}

TEST_F(Config, TheSystemCloseEndsEachDialogAsCancelDoes) {
  struct Case {
    std::string open;  // opens the dialog and changes something in it
    const char* caption;
    const char* after;  // what ends the configuration dialog afterwards
  };
  // Alt+F4 in the first case ends the configuration dialog itself, so no key follows. In the other
  // two it closes only the nested dialog, and the Escape is for the one beneath. Had the nested
  // dialog stayed open, it would have used up that Escape.
  const Case cases[] = {
      {"click-id 302\nclick-id 108\n", "Strolla2 Screen Saver", ""},
      {"click-id 2023\nfocus-id 103\ntype Lunch\nclick-id 1001\n", "Timed Text", "key Escape\n"},
      {"click-id 109\ntype new\nfocus-id 106\ntype new\n", "Change Password", "key Escape\n"},
  };
  for (const auto& c : cases) {
    windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n");
    const std::string before = Ini();
    std::string closed;
    probes["close"] = [&] { closed = TextOf(GetActiveWindow()); };
    // Alt+F4: the system menu's Close command.
    EXPECT_EQ(RunSetupAgain(c.open + "probe close\nkeydown Alt\nkey F4\nkeyup Alt\n" + c.after), 1) << c.caption;
    EXPECT_FALSE(ScriptRanOut()) << c.caption;
    EXPECT_EQ(closed, c.caption);
    // The changes made in the dialogs, such as the cleared password box or the typed "Lunch", must
    // not have reached the file.
    EXPECT_EQ(Ini(), before) << c.caption;
  }
}

TEST_F(Config, EachProcedureAnswersTrueOnlyWhereItsRulesSay) {
  std::vector<BOOL> answers;
  // Builds the parameters of a control's notification: the id in the first, the control's handle
  // in the low half and the code in the high half of the second.
  auto command = [](HWND d, int id, WORD code) {
    return std::pair<WPARAM, LPARAM>{static_cast<WPARAM>(id), MAKELONG(GetDlgItem(d, id), code)};
  };
  probes["config"] = [&] {
    HWND d = GetActiveWindow();
    auto [id, lp] = command(d, kMovementVertical, BN_CLICKED);
    // The procedures are called directly to get their own BOOL. A message sent to the window would
    // pass through the dialog's window procedure first.
    answers.push_back(SCREENSAVERCONFIGUREDIALOG(d, WM_COMMAND, id, lp));
    answers.push_back(SCREENSAVERCONFIGUREDIALOG(d, WM_HSCROLL, SB_LINERIGHT, MAKELONG(0, Item(kSpeed))));
    answers.push_back(SCREENSAVERCONFIGUREDIALOG(d, g_Saver.state.helpMessageId, 0, 0));
  };
  probes["timed"] = [&] {
    HWND d = GetActiveWindow();
    auto [id, lp] = command(d, kFromPm, BN_CLICKED);
    answers.push_back(TIMEDTEXT(d, WM_COMMAND, id, lp));
    answers.push_back(TIMEDTEXT(d, g_Saver.state.helpMessageId, 0, 0));
    std::tie(id, lp) = command(d, IDOK, BN_CLICKED);
    answers.push_back(TIMEDTEXT(d, WM_COMMAND, id, lp));  // accepted: ends the dialog
  };
  probes["password"] = [&] {
    HWND d = GetActiveWindow();
    auto [id, lp] = command(d, change_password_ids::kNew, EN_CHANGE);
    answers.push_back(DLGCHANGEPASSWORD(d, WM_COMMAND, id, lp));
    std::tie(id, lp) = command(d, IDCANCEL, BN_CLICKED);
    answers.push_back(DLGCHANGEPASSWORD(d, WM_COMMAND, id, lp));  // ends the dialog, and says FALSE
  };
  probes["cancel"] = [&] {
    HWND d = GetActiveWindow();
    auto [id, lp] = command(d, IDCANCEL, BN_CLICKED);
    answers.push_back(SCREENSAVERCONFIGUREDIALOG(d, WM_COMMAND, id, lp));
  };
  windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n");
  // A probe is no input: after one that ends a dialog, a pointer move lets the modal loop see it ended.
  EXPECT_EQ(RunSetup("probe config\nclick-id 2023\nprobe timed\nmove 5 5\nclick-id 109\nprobe password\nmove 5 5\n"
                     "probe cancel\nmove 5 5\n"),
            1);
  EXPECT_FALSE(ScriptRanOut());
  // In probe order: three FALSE from the configuration dialog, then FALSE, FALSE and TRUE for the
  // accepted OK from the timed text, two FALSE from the password dialog, and TRUE for the final
  // cancel.
  EXPECT_EQ(answers, (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE}));
  // The configuration dialog was cancelled, so this value shows that the nested dialog's OK stores
  // its keys by itself.
  EXPECT_EQ(Key("FromAmPm"), "1001");  // the timed text's OK went through
}

TEST_F(Config, AboutShowsOrveksBoxOwnedByTheDialogWithTheTexts) {
  HWND dialog = 0;
  HWND owner = 0;
  std::string text;
  HICON icon = 0;
  // Starts as true so that the expected false has to come from the probe.
  bool secondText = true;
  probes["dialog"] = [&] { dialog = GetActiveWindow(); };
  probes["about"] = [&] {
    HWND about = GetActiveWindow();
    owner = GetWindow(about, GW_OWNER);
    text = TextOf(GetDlgItem(about, platform::kOrvekAboutText));
    icon = static_cast<HICON>(SendDlgItemMessage(about, platform::kOrvekAboutIcon, STM_GETICON, 0, 0));
    secondText = GetDlgItem(about, platform::kOrvekAboutSecondText) != 0;  // the empty second text shows nothing
  };
  // The first Escape closes the About box and the second the configuration dialog.
  EXPECT_EQ(RunSetup("probe dialog\nclick-id 2004\nprobe about\nkey Escape\nkey Escape\n"), 1);
  EXPECT_EQ(owner, dialog);
  EXPECT_EQ(text, "Strolla - The improved Strolla. ");
  // LoadIcon gives the same shared handle each time it loads the same resource, so comparing
  // handles is enough.
  EXPECT_EQ(icon, LoadIcon(platform::kModuleInstance, MAKEINTRESOURCE(100)));
  EXPECT_FALSE(secondText);
}

TEST_F(Config, FormatTextHandsTheChooserTheSettingsAndACancelChangesNothing) {
  windir.Write(
      "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nFont=Courier New\n"
      "Attr=-24 0 0 0 700 0 1 0 0 3 2 1 49 266 20 30\n");
  CHOOSEFONT seen{};
  HWND dialog = 0;
  probes["chooser"] = [&] {
    dialog = GetWindow(GetActiveWindow(), GW_OWNER);  // the chooser is up, owned by the dialog
    // Copied while the chooser is open, so the checks below see the structure as it was handed
    // over.
    seen = g_Saver.configDialog.chooseFont;
  };
  EXPECT_EQ(RunSetup("click-id 180\nprobe chooser\nkey Escape\nclick-id 1\n"), 1);
  EXPECT_EQ(seen.lStructSize, sizeof(CHOOSEFONT));
  EXPECT_EQ(seen.hwndOwner, dialog);
  EXPECT_EQ(seen.lpLogFont, &g_Saver.settings.Font);
  EXPECT_EQ(seen.Flags, 321u);
  EXPECT_EQ(seen.nFontType, 8192u);
  // The stored red is 266, and 266 - 256 leaves 10; the 20 and 30 already fit in a byte.
  EXPECT_EQ(seen.rgbColors, RGB(10, 20, 30));  // the low byte of each component
  EXPECT_EQ(seen.hDC, 0);
  EXPECT_EQ(seen.iPointSize, 0);
  EXPECT_EQ(seen.lpfnHook, nullptr);
  EXPECT_EQ(seen.lpTemplateName, nullptr);
  EXPECT_EQ(seen.lpszStyle, nullptr);
  EXPECT_EQ(seen.nSizeMin + seen.nSizeMax, 0);
  EXPECT_EQ(Key("Font"), "Courier New");
  // Cancelling the chooser keeps the font and the other attributes, but OK writes the red back as
  // 10 instead of the 266 that was read.
  EXPECT_EQ(Key("Attr"), "-24 0 0 0 700 0 1 0 0 3 2 1 49 10 20 30");
}

TEST_F(Config, ADamagedFileOpensWithTheDefaultsAndOkWritesASoundOne) {
  // The first section header has no closing bracket and the values under it are not numbers, yet
  // the dialog must open with the default text and speed 1.
  windir.Write(
      std::string("\x01\xFF garbage\n[ScreenSaver.strolla2\nMaxStrings=lots\nElapse=-\nAttr=x y z\n"
                  "[ScreenSaver.strolla2]\nMovement=\nString=??\n",
                  96));
  bool defaults = false;
  probes["open"] = [&] {
    defaults =
        ListItems() == std::vector<std::string>{"The Pellimar Series"} && GetScrollPos(Item(kSpeed), SB_CTL) == 1;
  };
  EXPECT_EQ(RunSetup("probe open\nclick-id 1\n"), 1);
  EXPECT_TRUE(defaults);
  EXPECT_EQ(Key("MaxStrings"), "1");
  EXPECT_EQ(Key("String0"), "The Pellimar Series");
  EXPECT_EQ(Key("Elapse"), "1");
  EXPECT_EQ(Key("Movement"), "300");
  EXPECT_EQ(Key("String"), "2009");
}

TEST_F(Config, AValueNoButtonShowsOpensAsTheButtonsDefaultAndOkStoresThat) {
  struct Case {
    const char* line;  // in the saver's section, by hand or damaged
    const char* key;
    int marked;  // the button that shows the value
    const char* stored;
  };
  // 299 and 305 lie just outside the movement ids 300 to 304, and 2011 just past the two text
  // modes, so both edges are tried along with empty and non-numeric values.
  const Case cases[] = {
      {"Movement=", "Movement", kMovementBouncing, "300"},
      {"Movement=299", "Movement", kMovementBouncing, "300"},
      {"Movement=305", "Movement", kMovementBouncing, "300"},
      {"String=??", "String", kTextAtRandom, "2009"},
      {"String=2011", "String", kTextAtRandom, "2009"},
      // Protection is on wherever a non-zero value is read: the box shows it.
      {"PWProtected=2", "PWProtected", kPasswordProtected, "1"},
      {"PWProtected=7", "PWProtected", kPasswordProtected, "1"},
  };
  for (const auto& c : cases) {
    windir.Write(std::string("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\n") + c.line + "\n");
    bool marked = false;
    bool setPassword = false;
    probes["open"] = [&] {
      // Compared with 1, not merely with zero: a button can also report 2 for its indeterminate
      // state, and a stored 2 must still show as a plain tick.
      marked = IsDlgButtonChecked(GetActiveWindow(), c.marked) == 1;
      setPassword = Enabled(kSetPassword);
    };
    EXPECT_EQ(RunSetupAgain("probe open\nclick-id 1\n"), 1) << c.line;
    EXPECT_TRUE(marked) << c.line;
    // The other rows have no PWProtected key, so protection is off there and the button must stay
    // disabled.
    EXPECT_EQ(setPassword, c.marked == kPasswordProtected) << c.line;
    EXPECT_EQ(Key(c.key), c.stored) << c.line;
  }
}

}  // namespace
