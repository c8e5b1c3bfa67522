// The headless host by itself: environment values, the script, the clock.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/hosts/headless/headless_host.h"
#include "platform/user/user.h"

namespace {

using platform::HeadlessHost;
using platform::HeadlessOptions;
using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

// The script is read from a string stream that the host takes over, so no file is needed. The
// options arrive by value, which leaves the caller's own untouched, and the name set here is the
// one the error test expects in front of the line number.
std::unique_ptr<HeadlessHost> HostWithScript(const std::string& script, HeadlessOptions options = {}) {
  options.scriptName = "test.txt";
  return std::make_unique<HeadlessHost>(options, std::make_unique<std::istringstream>(script));
}

// Every event up to the end of the script (the Quit included).
std::vector<InputEvent> Drain(HeadlessHost& host) {
  std::vector<InputEvent> out;
  InputEvent e;
  // Without a deadline the call has no timer to stop at. The Quit is stored before the loop
  // breaks, so callers can read the exit code from the last event.
  while (host.NextEvent(e, std::nullopt)) {
    out.push_back(e);
    if (e.kind == Kind::Quit) break;
  }
  return out;
}

TEST(HeadlessEnvironment, ScreenSizes) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  // The whole text has to match: blanks, signs and anything after the height are refused.
  // "99999x10" is well formed, so it fails on its size alone.
  const Case cases[] = {
      {"640x480", true, 640, 480}, {"1920X1080", true, 1920, 1080}, {"1x1", true, 1, 1},
      {"0x480", false, 0, 0},      {"640x", false, 0, 0},           {"x480", false, 0, 0},
      {"640*480", false, 0, 0},    {"-640x480", false, 0, 0},       {"640x480x2", false, 0, 0},
      {"99999x10", false, 0, 0},   {" 640x480", false, 0, 0},       {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    std::string error;
    EXPECT_EQ(platform::ParseScreenSize(c.text, w, h, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    } else {
      // A refusal has to name the environment variable; the width and height are not looked at
      // then.
      EXPECT_NE(error.find("STROLLA2_SCREEN"), std::string::npos);
    }
  }
}

TEST(HeadlessEnvironment, TimesOfDay) {
  struct Case {
    const char* text;
    bool ok;
    int h, m;
  };
  // The hour may have one digit but the minute needs two: "7:05" passes and "12:5" does not.
  // "-0:00" and "+1:00" would be in range as numbers, so the signs themselves must be refused.
  const Case cases[] = {
      {"00:00", true, 0, 0},  {"23:59", true, 23, 59}, {"7:05", true, 7, 5},   {"24:00", false, 0, 0},
      {"12:60", false, 0, 0}, {"12:5", false, 0, 0},   {"1200", false, 0, 0},  {"ab:cd", false, 0, 0},
      {":30", false, 0, 0},   {"123:00", false, 0, 0}, {"-0:00", false, 0, 0}, {"00:-0", false, 0, 0},
      {"+1:00", false, 0, 0}, {" 1:00", false, 0, 0},
  };
  for (const auto& c : cases) {
    platform::TimeOfDay t;
    std::string error;
    EXPECT_EQ(platform::ParseTimeOfDay(c.text, t, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.hour, c.h);
      EXPECT_EQ(t.minute, c.m);
    }
  }
}

TEST(HeadlessKeys, NamesAreCaseInsensitive) {
  struct Case {
    const char* name;
    int vk;
  };
  // Zero is the answer for a name that is no key. F0 and F13 sit just outside the function keys
  // tested, and letters give the upper-case code in either case.
  const Case cases[] = {
      {"Escape", VK_ESCAPE},
      {"ESCAPE", VK_ESCAPE},
      {"return", VK_RETURN},
      {"Enter", VK_RETURN},
      {"Tab", VK_TAB},
      {"F1", VK_F1},
      {"f12", VK_F12},
      {"Control", VK_CONTROL},
      {"shift", VK_SHIFT},
      {"ALT", VK_MENU},
      {"a", 'A'},
      {"Z", 'Z'},
      {"1", '1'},
      {"Space", VK_SPACE},
      {"F13", 0},
      {"F0", 0},
      {"nosuchkey", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::VirtualKeyFromName(c.name), c.vk) << c.name;
}

TEST(HeadlessKeys, CharactersFollowTheModifiers) {
  EXPECT_EQ(platform::CharacterForKey('A', false, false), 'a');
  EXPECT_EQ(platform::CharacterForKey('A', true, false), 'A');
  // Control with a letter gives the letter's place in the alphabet, so C is 3. A key that types
  // nothing, such as F1 or Shift, gives 0.
  EXPECT_EQ(platform::CharacterForKey('C', false, true), 3);
  EXPECT_EQ(platform::CharacterForKey('1', true, false), '!');
  EXPECT_EQ(platform::CharacterForKey(VK_RETURN, false, false), '\r');
  EXPECT_EQ(platform::CharacterForKey(VK_F1, false, false), 0);
  EXPECT_EQ(platform::CharacterForKey(VK_SHIFT, false, false), 0);
}

TEST(HeadlessScript, CommandsBecomeEvents) {
  auto host = HostWithScript(
      "# start\n"
      "move 10 20   # to the corner\n"
      "click Right\n"
      "keydown shift\n"
      "key a\n"
      "keyup shift\n"
      "type h\xC3\xA9#\r\n");
  std::vector<InputEvent> ev = Drain(*host);
  // One move, two for the click, one for Shift down, two for the key, one for Shift up, six for
  // the three typed characters and the Quit make 14. Neither the comment line nor the carriage
  // return at the end adds an event.
  ASSERT_EQ(ev.size(), 14u);
  EXPECT_EQ(ev[0].kind, Kind::MouseMove);
  EXPECT_EQ(ev[0].x, 10);
  EXPECT_EQ(ev[0].y, 20);
  EXPECT_EQ(ev[1].kind, Kind::ButtonDown);
  EXPECT_EQ(ev[1].button, platform::MouseButton::Right);
  // The click names no place and happens where the last move left the pointer.
  EXPECT_EQ(ev[1].x, 10);
  EXPECT_EQ(ev[2].kind, Kind::ButtonUp);
  EXPECT_EQ(ev[3].vk, VK_SHIFT);
  EXPECT_EQ(ev[4].kind, Kind::KeyDown);
  EXPECT_EQ(ev[4].ch, 'A');  // Shift is held
  EXPECT_EQ(ev[5].kind, Kind::KeyUp);
  EXPECT_EQ(ev[6].kind, Kind::KeyUp);
  EXPECT_EQ(ev[6].vk, VK_SHIFT);
  // "type" takes the rest of the line as text, '#' included, in Windows-1252.
  EXPECT_EQ(ev[7].ch, 'h');
  // Typed characters come as a press and a release, so the presses are at 7, 9 and 11. The two
  // UTF-8 bytes C3 A9 have become the single character E9.
  EXPECT_EQ(ev[9].ch, 0xE9);
  EXPECT_EQ(ev[11].ch, '#');
  EXPECT_EQ(ev[13].kind, Kind::Quit);
  // A script that simply runs out ends with 3, which tells it apart from the 2 of a script error.
  EXPECT_EQ(ev[13].exitCode, 3);
  int code = 0;
  EXPECT_TRUE(host->Ended(code));
}

TEST(HeadlessScript, ErrorsNameTheLineAndEndWithTwo) {
  // Each mistake is on the third line, after an empty one, so the count must include empty lines.
  // "move 700 10" has the right number of words and is refused for its value.
  const char* scripts[] = {
      "wait 1\n\nmove 1\n", "wait 1\n\nmove 700 10\n",  "wait 1\n\nclick sideways\n", "wait 1\n\nwait -5\n",
      "wait 1\n\nkey\n",    "wait 1\n\nteleport 1 2\n", "wait 1\n\nshot\n",
  };
  for (const char* script : scripts) {
    auto host = HostWithScript(script);
    // The message is written while the script runs, so capturing has to start before the drain.
    testing::internal::CaptureStderr();
    std::vector<InputEvent> ev = Drain(*host);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().kind, Kind::Quit) << script;
    EXPECT_EQ(ev.back().exitCode, 2) << script;
    EXPECT_NE(err.find("test.txt line 3: "), std::string::npos) << err;
  }
}

TEST(HeadlessScript, WaitMovesTheClockToEachDeadline) {
  auto host = HostWithScript("wait 100\nkey A\n", {.start = {23, 59}});
  InputEvent e;
  EXPECT_FALSE(host->NextEvent(e, 30u));  // a timer due at 30
  EXPECT_EQ(host->TickCount(), 30u);
  EXPECT_FALSE(host->NextEvent(e, 30u));  // only looking: nothing runs
  EXPECT_EQ(host->TickCount(), 30u);
  // The timer and the end of the wait fall on the same tick. The timer goes first, and the key
  // comes with the next call.
  EXPECT_FALSE(host->NextEvent(e, 100u));
  EXPECT_EQ(host->TickCount(), 100u);
  ASSERT_TRUE(host->NextEvent(e, 500u));  // the wait is over: the key comes
  EXPECT_EQ(e.kind, Kind::KeyDown);
  EXPECT_EQ(host->TickCount(), 100u);
  EXPECT_EQ(host->LocalTime().hour, 23);

  // 61000 ms is a minute and a second, which takes 23:59 past midnight to 00:00.
  auto later = HostWithScript("wait 61000\n", {.start = {23, 59}});
  Drain(*later);
  EXPECT_EQ(later->LocalTime().hour, 0);
  EXPECT_EQ(later->LocalTime().minute, 0);
}

// The tick count is 32 bits and wraps after 49.7 days, as the platform's
// does; a wait goes on past that, whole, and a timer due just after the wrap
// stops it there.
TEST(HeadlessScript, WaitsLastTheirWholeLengthAcrossTheTickCountsWrap) {
  struct Case {
    const char* script;
    int hour, minute;
  };
  // The clock starts at 12:00 by default, so 20 h 53 min more reads 8:53. A wait cut to 32 bits
  // would last 705032704 ms instead and read 15:50.
  const Case cases[] = {
      {"wait 5000000000\n", 8, 53},                     // 57 days, 20 h 53 min
      {"wait 4294967295\nwait 1\nwait 60000\n", 5, 3},  // just to the wrap, over it, a minute on
      {"wait 31536000000\n", 12, 0},                    // the longest wait: a year
  };
  for (const Case& c : cases) {
    auto host = HostWithScript(c.script);
    testing::internal::CaptureStderr();
    Drain(*host);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(host->LocalTime().hour, c.hour) << c.script;
    EXPECT_EQ(host->LocalTime().minute, c.minute) << c.script;
  }

  auto host = HostWithScript("wait 4294967200\nwait 100\nkey A\n");
  InputEvent e;
  // Each time is less than half the tick range ahead of the one before, so it still counts as
  // ahead and not as overdue. The last falls in the second wait, which starts at 4294967200.
  for (std::uint32_t due : {2000000000u, 4000000000u, 4294967250u}) {  // timers up to the wrap
    EXPECT_FALSE(host->NextEvent(e, due));
    EXPECT_EQ(host->TickCount(), due);
  }
  EXPECT_FALSE(host->NextEvent(e, 3u));  // due 3 ms after the wrap
  EXPECT_EQ(host->TickCount(), 3u);
  // Seen from tick 3 across the wrap, this time is 9 ms in the past, so the clock must not run
  // nearly a whole turn to reach it.
  EXPECT_FALSE(host->NextEvent(e, 4294967290u));  // overdue: only looking
  EXPECT_EQ(host->TickCount(), 3u);
  ASSERT_TRUE(host->NextEvent(e, 50u));  // the wait ends at 4294967300, tick 4
  EXPECT_EQ(e.kind, Kind::KeyDown);
  EXPECT_EQ(host->TickCount(), 4u);
}

TEST(HeadlessScript, PointerStartsCentredAndStaysOnTheScreen) {
  auto host = HostWithScript("", {.width = 100, .height = 50});
  EXPECT_EQ(host->CursorPos().x, 50);
  EXPECT_EQ(host->CursorPos().y, 25);
  // Positions are held to the last pixel, one less than the size: 150 becomes 99 and -4 becomes 0.
  host->SetCursorPos({150, -4});
  EXPECT_EQ(host->CursorPos().x, 99);
  EXPECT_EQ(host->CursorPos().y, 0);
  InputEvent e;
  ASSERT_TRUE(host->NextEvent(e, std::nullopt));  // moving the pointer is a motion event
  EXPECT_EQ(e.kind, Kind::MouseMove);
  EXPECT_EQ(e.x, 99);
  // The script is empty, so with no motion queued the next event can only be the Quit.
  host->SetCursorPos({99, 0});  // no move, no event
  ASSERT_TRUE(host->NextEvent(e, std::nullopt));
  EXPECT_EQ(e.kind, Kind::Quit);
}

TEST(HeadlessScript, CommandsCanBeAdded) {
  int seen = 0;
  // The command is registered outside any host and holds a reference to the local counter, so it
  // has to be removed before this test returns.
  platform::AddScriptCommand("Poke-Test", [&](platform::ScriptRunner&, std::string_view args, std::string& error) {
    if (args == "bad") {
      error = "bad poke";
      return false;
    }
    // Only the exact word counts, so a total of 2 shows that both the extra blanks and the comment
    // were stripped.
    seen += args == "fine" ? 1 : 0;
    return true;
  });
  // The command gets its words without the blanks around them or a comment.
  auto host = HostWithScript("poke-test fine\nPOKE-TEST   fine  # a note\n");
  Drain(*host);
  EXPECT_EQ(seen, 2);
  std::string error;
  // A line can also be run directly after the script has ended, and the command's own error text
  // comes back unchanged.
  EXPECT_FALSE(host->RunLine("poke-test bad", error));
  EXPECT_EQ(error, "bad poke");
  platform::ResetScriptCommands();
  EXPECT_FALSE(host->RunLine("poke-test fine", error));
  EXPECT_EQ(error, "unknown command \"poke-test\"");
}

}  // namespace
