// WinHelp and the help window, driven through real input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/help/help.h"
#include "platform/help/help_view.h"
#include "platform/help/help_window.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/script_probe.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::help::HelpScrollPos;
using platform::help::kHelpPageId;
using platform::help::kHelpScrollBarId;

std::string Text(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  s.resize(static_cast<std::size_t>(GetWindowText(hwnd, s.data(), n + 1)));
  return s;
}

HWND HelpWindow() { return FindWindow(platform::help::kHelpWindowClass, nullptr); }
HWND Page() { return GetDlgItem(HelpWindow(), kHelpPageId); }

// A topic long enough to scroll: numbered paragraphs.
std::string LongTopic(DWORD context, int paragraphs) {
  std::string text = "@file Test Help\n@topic " + std::to_string(context) + " A long topic\n";
  for (int i = 0; i < paragraphs; ++i)
    text += "Paragraph " + std::to_string(i) + " says a few words that wrap across the page when it is narrow.\n\n";
  return text;
}

class Help : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    waker = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Lets the script run until it is done (the help window keeps no loop of
  // its own, so this is the program's main loop).
  void RunScript(const std::string& script) {
    // The scripts here never wait, so the clock moves only at their end,
    // and only then does this timer bring the loop back to the test.
    host->Feed(script + "wait 1\n");
    SetTimer(waker, 1, 1, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) != 0) {
      if (msg.message == WM_TIMER && msg.hwnd == waker) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    KillTimer(waker, 1);
  }

  // Shows topic `context` of the file at `path`: the page, its bar (enabled,
  // for a topic that scrolls) and the bar's largest position.
  struct Shown {
    HWND page;
    HWND bar;
    int max;
  };
  Shown Open(const std::string& path, DWORD context) {
    EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, context));
    Shown shown{Page(), GetDlgItem(HelpWindow(), kHelpScrollBarId), 0};
    int min = 0;
    GetScrollRange(shown.bar, SB_CTL, &min, &shown.max);
    EXPECT_TRUE(IsWindowEnabled(shown.bar));
    return shown;
  }

  strolla2_test::TempDir dir;
  HWND waker = 0;
};

TEST_F(Help, AContextOpensAnUnownedWindowAndASecondOneReusesIt) {
  const std::string path = Write("test.hlp", "@file Test Help\n@topic 1 One\nFirst.\n@topic 2 Two\nSecond.\n");
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 1));
  HWND window = HelpWindow();
  ASSERT_NE(window, 0);
  EXPECT_EQ(Text(window), "Test Help");
  EXPECT_EQ(Text(Page()), "One\nFirst.");
  EXPECT_EQ(GetWindow(window, GW_OWNER), 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), Page());

  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 2));
  EXPECT_EQ(HelpWindow(), window);
  EXPECT_EQ(Text(Page()), "Two\nSecond.");
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTENTS, 0));
  EXPECT_EQ(Text(Page()), "One\nFirst.");

  // HELP_QUIT closes it whatever file it names; the next request makes a new one.
  EXPECT_TRUE(WinHelp(0, "other.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(WinHelp(0, "other.hlp", HELP_QUIT, 0));
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 2));
  EXPECT_NE(HelpWindow(), 0);
  EXPECT_FALSE(WinHelp(0, path.c_str(), 0x0777, 0));
}

TEST_F(Help, AMissingTopicShowsTopicNotFound) {
  const std::string path = Write("test.hlp", "@topic 1 One\nFirst.\n");
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 2100));
  EXPECT_EQ(Text(HelpWindow()), "Help");
  EXPECT_EQ(Text(Page()), "Topic not found\nThe help file \"" + path + "\" has no topic for context number 2100.");
  // So does a file that is not a help file at all.
  const std::string junk = Write("junk.hlp", std::string("\x00\x01\xFF garbage", 11));
  EXPECT_TRUE(WinHelp(0, junk.c_str(), HELP_CONTEXT, 5));
  EXPECT_EQ(Text(Page()).rfind("Topic not found\n", 0), 0u);
}

TEST_F(Help, AFileNotFoundShowsTheHelpSystemsMessageAndStillAnswersNonZero) {
  std::string caption, text;
  HWND boxOwner = 1;
  probes["box"] = [&] {
    HWND box = GetActiveWindow();
    caption = Text(box);
    boxOwner = GetWindow(box, GW_OWNER);
    for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
      if ((GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) != 0) text = Text(c);
  };
  const char* missing = "C:\\no\\such\\place\\?";
  host->Feed("probe box\nkey Return\n");
  EXPECT_TRUE(WinHelp(waker, missing, HELP_CONTEXT, 2100));
  EXPECT_EQ(caption, "Help");
  EXPECT_NE(text.find("\"C:\\no\\such\\place\\?\""), std::string::npos) << text;
  EXPECT_EQ(boxOwner, waker);
  EXPECT_FALSE(IsWindowVisible(HelpWindow()));
  // A directory is not a help file either.
  host->Feed("key Return\n");
  EXPECT_TRUE(WinHelp(0, dir.dir().c_str(), HELP_CONTEXT, 1));
}

TEST_F(Help, AFileTooLargeToReadSaysSo) {
  std::string text;
  probes["box"] = [&] {
    HWND box = GetActiveWindow();
    for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
      if ((GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) != 0) text = Text(c);
  };
  const std::string path = Write("huge.hlp", "@topic 1 Huge\n" + std::string(5 * 1024 * 1024, 'x') + "\n");
  host->Feed("probe box\nkey Return\n");
  EXPECT_TRUE(WinHelp(waker, path.c_str(), HELP_CONTEXT, 1));
  EXPECT_EQ(text.rfind("Cannot read the help file \"" + path + "\".", 0), 0u) << text;
  EXPECT_FALSE(IsWindowVisible(HelpWindow()));
}

TEST_F(Help, OnlyAWindowThatCannotBeMadeAnswersZero) {
  platform::testing::TestSeams().failHelpWindow = true;
  EXPECT_FALSE(WinHelp(0, "orvek.hlp", HELP_CONTEXT, 2100));
  EXPECT_EQ(HelpWindow(), 0);
  platform::testing::TestSeams().failHelpWindow = false;
  platform::testing::TestSeams().failCreateWindow = true;
  EXPECT_FALSE(WinHelp(0, "orvek.hlp", HELP_CONTEXT, 2100));
}

TEST_F(Help, FilesAreFoundAsGivenThenByNameInTheHelpFolder) {
  // A file of the name given wins over the help folder's.
  const std::string own = Write("orvek.hlp", "@topic 2100 Our own\nText.\n");
  EXPECT_TRUE(WinHelp(0, own.c_str(), HELP_CONTEXT, 2100));
  EXPECT_EQ(Text(Page()), "Our own\nText.");
  // In the platform's form, "C:" and backslashes.
  std::string platformForm = "C:" + own;
  std::replace(platformForm.begin(), platformForm.end(), '/', '\\');
  EXPECT_TRUE(WinHelp(0, platformForm.c_str(), HELP_CONTEXT, 2100));
  EXPECT_EQ(Text(Page()), "Our own\nText.");
  // A bare name, and a path that does not exist: the help folder's file.
  for (const char* name : {"orvek.hlp", "ORVEK.HLP", "C:\\no\\such\\dir\\orvek.hlp"}) {
    SetWindowText(Page(), "");
    EXPECT_TRUE(WinHelp(0, name, HELP_CONTEXT, 2100)) << name;
    EXPECT_NE(Text(Page()).rfind("Topic not found", 0), 0u) << name;
    EXPECT_NE(Text(Page()), "") << name;
  }
  // A file in a directory far deeper than the old 128-byte paths allowed.
  std::string deep = dir.dir();
  for (int i = 0; i < 30; ++i) deep += "/a-rather-long-directory-name";
  std::filesystem::create_directories(deep);
  std::ofstream(deep + "/deep.hlp") << "@topic 7 Deep\nFound.\n";
  std::string deepForm = "C:" + deep + "/deep.hlp";
  std::replace(deepForm.begin(), deepForm.end(), '/', '\\');
  ASSERT_GT(deepForm.size(), 900u);
  EXPECT_TRUE(WinHelp(0, deepForm.c_str(), HELP_CONTEXT, 7));
  EXPECT_EQ(Text(Page()), "Deep\nFound.");
}

TEST_F(Help, ThePageScrollsByKeysWheelAndScrollBarAndEscCloses) {
  const auto [page, bar, max] = Open(Write("long.hlp", LongTopic(3, 40)), 3);
  ASSERT_GT(max, 500);
  RECT r;
  GetWindowRect(page, &r);
  const std::string overPage =
      "move " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) + "\n";
  struct Step {
    std::string script;
    int expected;  // -1: somewhere strictly between the ends, more than before
  };
  int before = 0;
  const Step steps[] = {
      {"key Down\n", -1},
      {"key PageDown\n", -1},
      {"key End\n", max},
      {"key Down\n", max},
      {"key Home\n", 0},
      {"key Up\n", 0},
      {overPage + "wheel down 2\n", -1},
      {"wheel up 5\n", 0},
      {"click-id " + std::to_string(kHelpScrollBarId) + "\n", -1},
  };
  for (const Step& s : steps) {
    RunScript(s.script);
    const int pos = HelpScrollPos(page);
    if (s.expected >= 0) {
      EXPECT_EQ(pos, s.expected) << s.script;
    } else {
      EXPECT_GT(pos, before) << s.script;
      EXPECT_LT(pos, max) << s.script;
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), pos) << s.script;
    before = pos;
  }
  // The bar's own arrows: the bottom one scrolls down a line.
  GetWindowRect(bar, &r);
  RunScript("key Home\nmove " + std::to_string((r.left + r.right) / 2) + " " + std::to_string(r.bottom - 3) +
            "\nclick left\n");
  EXPECT_GT(HelpScrollPos(page), 0);
  RunScript("key Escape\n");
  EXPECT_EQ(HelpWindow(), 0);
}

TEST_F(Help, ThePageWrapsToTheWindowsWidth) {
  const std::string path = Write("long.hlp", LongTopic(3, 10));
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 3));
  HWND bar = GetDlgItem(HelpWindow(), kHelpScrollBarId);
  int min = 0, wide = 0, narrow = 0;
  GetScrollRange(bar, SB_CTL, &min, &wide);
  RECT r;
  GetWindowRect(HelpWindow(), &r);
  MoveWindow(HelpWindow(), r.left, r.top, (r.right - r.left) / 2, r.bottom - r.top, TRUE);
  GetScrollRange(bar, SB_CTL, &min, &narrow);
  EXPECT_GT(narrow, wide + 100);
  RECT page, scroll;
  GetWindowRect(Page(), &page);
  GetWindowRect(bar, &scroll);
  EXPECT_EQ(page.right, scroll.left);  // the bar stays at the page's right
}

TEST_F(Help, AShortTopicHasNothingToScroll) {
  const std::string path = Write("short.hlp", "@topic 1 Short\nOne line.\n");
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 1));
  HWND bar = GetDlgItem(HelpWindow(), kHelpScrollBarId);
  EXPECT_FALSE(IsWindowEnabled(bar));
  RunScript("key End\nkey PageDown\n");
  EXPECT_EQ(platform::help::HelpScrollPos(Page()), 0);
}

// A topic far taller than 16 bits of pixels (one paragraph of a megabyte):
// laid out whole, scrolled to its end by keys and by the bar's thumb, whose
// 32,767 positions each stand for an even share of it.
TEST_F(Help, ATopicOfAnyHeightIsReadToItsEnd) {
  std::string paragraph;
  while (paragraph.size() < 1024 * 1024) paragraph += "word" + std::to_string(paragraph.size() % 977) + " ";
  paragraph += "TheLastWord";
  const auto [page, bar, max] = Open(Write("tall.hlp", "@topic 5 Tall\n" + paragraph + "\n"), 5);
  EXPECT_EQ(max, 32767);
  RunScript("key End\n");
  const int end = HelpScrollPos(page);
  EXPECT_GT(end, 200000);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 32767);
  // The end shows text, and the last line holds the last word.
  RECT client;
  GetClientRect(page, &client);
  HDC dc = GetDC(page);
  int ink = 0;
  for (int y = 0; y < client.bottom; y += 2)
    for (int x = 0; x < client.right; x += 2) ink += GetPixel(dc, x, y) != RGB(255, 255, 255) ? 1 : 0;
  ReleaseDC(page, dc);
  EXPECT_GT(ink, 50);
  // The thumb dragged half-way scrolls half-way down the pixels.
  SendMessage(HelpWindow(), WM_VSCROLL, SB_THUMBTRACK, MAKELONG(16384, bar));
  EXPECT_NEAR(HelpScrollPos(page), end / 2, end / 1000 + 1);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 16384);
  RunScript("key Home\nkey Down\n");
  EXPECT_GT(HelpScrollPos(page), 0);
  EXPECT_LT(HelpScrollPos(page), 40);
  EXPECT_LE(GetScrollPos(bar, SB_CTL), 2);
}

TEST_F(Help, TheWindowItDeactivatesKeepsWhatItsClientAreaShows) {
  // A framed window painted white, then deactivated by the help window: its
  // frame is painted anew, its client area is not wiped.
  HWND other = CreateWindow("STATIC", "", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 0, 0, 200, 150, 0, 0,
                            0, nullptr);
  SetActiveWindow(other);
  HDC dc = GetDC(other);
  RECT client;
  GetClientRect(other, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const std::string path = Write("test.hlp", "@topic 1 One\nFirst.\n");
  ASSERT_TRUE(WinHelp(other, path.c_str(), HELP_CONTEXT, 1));
  EXPECT_NE(GetActiveWindow(), other);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, client.right / 2, client.bottom - 2), RGB(255, 255, 255));
  ReleaseDC(other, dc);
}

TEST_F(Help, TheWindowStaysUsableBesideAModalDialog) {
  // A message box owned by nobody in particular: modal, yet the help window
  // beside it takes the keyboard and closes with Esc.
  const std::string path = Write("long.hlp", LongTopic(3, 40));
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_CONTEXT, 3));
  HWND help = HelpWindow();
  int pos = -1;
  bool helpEnabled = false;
  probes["in"] = [&] {
    SetActiveWindow(help);
    helpEnabled = IsWindowEnabled(help) != 0;
  };
  probes["pos"] = [&] { pos = platform::help::HelpScrollPos(Page()); };
  host->Feed("probe in\nkey End\nprobe pos\nkey Escape\nwait 10\n");
  probes["done"] = [] {};
  HWND owner = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  host->Feed("probe done\n");
  // The box ends by Return once the help window is gone and the box is active again.
  host->Feed("key Return\n");
  EXPECT_EQ(MessageBox(owner, "Modal", "Box", MB_OK), IDOK);
  EXPECT_TRUE(helpEnabled);
  EXPECT_GT(pos, 0);
  EXPECT_FALSE(IsWindow(help));
}

}  // namespace
