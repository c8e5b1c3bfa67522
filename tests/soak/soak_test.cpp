// The saver on the headless host for hours of virtual time: every movement
// in turn (a run of the saver every twelve virtual minutes, as a screen saver
// is started again and again), at the fastest and the slowest speed, a new
// text every few ticks, the prompt opened and
// cancelled or answered wrongly every few minutes, the right password at the
// end of each run. The layer's windows, DCs, bitmaps and fonts and the
// heap in use must stay flat.
//
// One virtual hour by default; STROLLA2_SOAK_HOURS=24 for the long form.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "password/encoding.h"
#include "password/unlock_dialogs.h"
#include "platform/base/script_commands.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "shell/shell.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kSection[] = "ScreenSaver.strolla2";
constexpr char kPassword[] = "soak";
constexpr char kWake[] = "move 100 100\nmove 110 100\n";

struct Sample {
  int windows, dcs, bitmaps, fonts;
  long heapInUse;  // bytes malloc has handed out and not had back
  long residentKb;
  bool operator==(const Sample& o) const {
    return windows == o.windows && dcs == o.dcs && bitmaps == o.bitmaps && fonts == o.fonts;
  }
};

Sample Take() {
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    long size = 0;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const struct mallinfo2 heap = mallinfo2();
  return {platform::testing::LiveWindows(), platform::testing::LiveDeviceContexts(), platform::testing::LiveBitmaps(),
          platform::testing::LiveFonts(),   static_cast<long>(heap.uordblks),        resident * 4};
}

int Hours() {
  const char* hours = std::getenv("STROLLA2_SOAK_HOURS");
  const int n = hours != nullptr ? std::atoi(hours) : 1;
  return n > 0 ? n : 1;
}

constexpr int kMinutesARun = 12;

// One run of the saver: a minute at a time, the prompt twice (cancelled, then
// a wrong password and its notice), two samples; the right password at the end.
std::string RunScript() {
  std::string script;
  for (int minute = 0; minute < kMinutesARun; ++minute) {
    script += "wait 55000\n";
    if (minute == 4) script += std::string(kWake) + "wait 500\nsample prompt\nkey Escape\n";
    if (minute == 9) script += std::string(kWake) + "type wrong\nkey Return\nwait 500\nsample notice\nkey Return\n";
    script += "wait 5000\n";
    if (minute == 6 || minute == 11) script += "sample saver\n";
  }
  return script + kWake + "type " + kPassword + "\nkey Return\n";
}

class Soak : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    char encoded[kPasswordBufferSize] = {};
    std::snprintf(encoded, sizeof encoded, "%s", kPassword);
    EncodePassword(encoded);
    WritePrivateProfileString("ScreenSaver", "Password", encoded, "control.ini");
    for (const char* line : {"PWProtected=1", "MaxStrings=4", "String=2009", "DispDur=1", "String0=Short",
                             "String1=A rather longer text that crosses much of the screen",
                             "String2=\xC9t\xE9 \xE0 la plage", "String3=x"}) {
      const std::string text = line;
      const std::size_t eq = text.find('=');
      WritePrivateProfileString(kSection, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str(), "control.ini");
    }
  }

  void AddScriptCommands() override {
    platform::AddScriptCommand("sample", [this](platform::ScriptRunner&, std::string_view what, std::string&) {
      (what == "prompt" ? prompt : what == "notice" ? notice : during).push_back(Take());
      return true;
    });
  }

  // A new start of the saver, as a new process would begin it: the saver's
  // own records at zero; the layer goes on as it is.
  int RunOnce(int movement, int elapse) {
    WritePrivateProfileString(kSection, "Movement", std::to_string(movement).c_str(), "control.ini");
    WritePrivateProfileString(kSection, "Elapse", std::to_string(elapse).c_str(), "control.ini");
    ResetSaverGlobals();
    host->Feed(RunScript());
    char saver[] = "/s";
    const int code = WinMain(platform::kModuleInstance, 0, saver, SW_SHOWNORMAL);
    UnregisterClass("WindowsScreenSaverClass", platform::kModuleInstance);
    return code;
  }

  strolla2_test::TempWindir windir;
  std::vector<Sample> during;  // while the saver shows, no prompt up
  std::vector<Sample> prompt;  // while the prompt is up
  std::vector<Sample> notice;  // while the incorrect-password notice is up over it
  std::vector<Sample> after;   // after each run
};

TEST_F(Soak, CountsAndMemoryStayFlat) {
  const int hours = Hours();
  const int runs = hours * 60 / kMinutesARun;
  // The samples' own room is taken now, or its growth would be measured too.
  for (auto* samples : {&during, &prompt, &notice, &after}) samples->reserve(static_cast<std::size_t>(runs) * 2);
  for (int run = 0; run < runs; ++run) {
    const int movement = 300 + run % 5;
    const int elapse = run % 2 == 0 ? 1 : 50;
    ASSERT_EQ(RunOnce(movement, elapse), 0) << "run " << run;
    int status = 0;
    ASSERT_FALSE(host->Ended(status)) << "the script ran out in run " << run;
    after.push_back(Take());
  }

  std::printf("soak: %d virtual hour(s), %d runs, %zu samples while the saver ran\n", hours, runs, during.size());
  std::printf("  %-10s %8s %4s %8s %6s %12s %12s\n", "", "windows", "DCs", "bitmaps", "fonts", "heap bytes",
              "resident kB");
  auto show = [](const char* when, const Sample& s) {
    std::printf("  %-10s %8d %4d %8d %6d %12ld %12ld\n", when, s.windows, s.dcs, s.bitmaps, s.fonts, s.heapInUse,
                s.residentKb);
  };
  if (during.empty() || prompt.empty() || notice.empty()) FAIL() << "the script took no samples";
  show("first run", during.front());
  show("last run", during.back());
  show("prompt", prompt.back());
  show("notice", notice.back());
  show("after 1st", after.front());
  show("after last", after.back());
  if (std::getenv("STROLLA2_SOAK_TRACE") != nullptr) {
    for (std::size_t i = 0; i < after.size(); ++i) std::printf("  after run %zu: heap %ld\n", i, after[i].heapInUse);
  }

  for (const auto* samples : {&during, &prompt, &notice}) {
    ASSERT_FALSE(samples->empty());
    for (const Sample& s : *samples) EXPECT_EQ(s, samples->front());
  }
  for (const Sample& s : after) EXPECT_EQ(s, after.front());
  EXPECT_EQ(after.back().windows, 0);
  EXPECT_EQ(after.back().dcs, 0);
  // The heap may settle in the first run (caches filled once); after that
  // it stays where it was, give or take the allocator's rounding. Under the
  // sanitizers malloc is theirs and reports nothing here.
  if (after.front().heapInUse > 0) {
    EXPECT_LE(after.back().heapInUse, after.front().heapInUse + 64 * 1024);
  }
}

}  // namespace
