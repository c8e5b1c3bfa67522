// The built strolla2 on the headless host, as a user or a check would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/png.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi.h"
#include "tests/support/run_strolla2.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Command : public ::testing::Test {
 protected:
  using Result = strolla2_test::Strolla2Run;

  // Runs strolla2 with `args`, the script text, and extra environment.
  Result Run(const std::string& args, const std::string& script, const std::vector<std::string>& env = {}) {
    return strolla2_test::RunStrolla2(temp.dir(), args, script, env);
  }

  strolla2_test::TempDir temp;
  const fs::path dir{temp.dir()};
};

TEST_F(Command, SaverShowsABlackFullScreenAndEndsWithZeroOnAKey) {
  Result r = Run("/s", "shot shot.png\nwait 1000\nkey Escape\n", {"STROLLA2_SCREEN=320x240"});
  EXPECT_EQ(r.status, 0) << r.err;
  platform::Surface shot;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir / "shot.png").string(), shot, error)) << error;
  EXPECT_EQ(shot.width(), 320);
  EXPECT_EQ(shot.height(), 240);
  for (std::uint32_t p : shot.pixels()) ASSERT_EQ(p, 0u);
}

TEST_F(Command, ExitStatusesOfTheModes) {
  struct Case {
    const char* args;
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"/s", "click left\n", 0},
      {"/S", "move 10 10\nmove 14 10\n", 0},
      {"-s", "move 10 10\nmove 13 10\n", 3},  // 3 pixels do not end it: the script runs out
      {"/c", "key Escape\n", 1},
      {"", "key Return\n", 1},
      {"/s extra", "key Escape\n", 1},
      // A daemon's own arguments after the switch: still the saver.
      {"/s --window-id 0x400F26", "key Escape\n", 0},
      {"-S -root -install -visual default", "key Escape\n", 0},
      {"s -window", "key Escape\n", 0},
      // Anything else after them: set-up.
      {"/s -root extra", "key Escape\n", 1},
      {"/c -root", "key Escape\n", 1},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args, c.script);
    EXPECT_EQ(r.status, c.status) << c.args << " / " << c.script << r.err;
  }
}

TEST_F(Command, ADaemonsArgumentWithoutItsValueIsSaid) {
  for (const char* args : {"/s --window-id", "/s --window-id nowhere", "/s -root -visual"}) {
    Result r = Run(args, "key Escape\n");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("strolla2: -"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(Command, AScriptThatRunsOutEndsTheProgramLoudly) {
  Result r = Run("/s", "wait 500\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("headless script ended while the program was still running"), std::string::npos) << r.err;
}

TEST_F(Command, BadScriptLinesAndSettingsAreReported) {
  Result r = Run("/s", "# a comment\n\nwait 10\nfrobnicate 3\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 4: unknown command \"frobnicate\""), std::string::npos) << r.err;
  r = Run("/s", "key NoSuchKey\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 1: unknown key"), std::string::npos) << r.err;

  r = Run("/s", "", {"STROLLA2_SCREEN=wide"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("STROLLA2_SCREEN"), std::string::npos) << r.err;
  r = Run("/s", "", {"STROLLA2_TIME=25:00"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("STROLLA2_TIME"), std::string::npos) << r.err;
  r = Run("/s", "", {"STROLLA2_SCRIPT=" + (dir / "missing.txt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
}

TEST_F(Command, TheSameScriptGivesTheSameFrames) {
  const char* script = "wait 300\nshot a.png\nmove 5 5\nwait 300\nshot b.png\nkey A\n";
  ASSERT_EQ(Run("/s", script).status, 0);
  fs::rename(dir / "a.png", dir / "a1.png");
  fs::rename(dir / "b.png", dir / "b1.png");
  ASSERT_EQ(Run("/s", script).status, 0);
  auto bytes = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes("a.png"), bytes("a1.png"));
  EXPECT_EQ(bytes("b.png"), bytes("b1.png"));
  EXPECT_FALSE(bytes("a.png").empty());
}

// Another user could put the lock there first and keep the saver from ever
// starting: a run-time directory others can write to is not used.
TEST_F(Command, TheInstanceLockShunsARunTimeDirectoryOthersCanWriteTo) {
  for (mode_t mode : {0777, 0770, 01777, 0707}) {
    const fs::path run = dir / "run";
    fs::remove_all(run);
    ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
    ASSERT_EQ(chmod(run.c_str(), mode), 0);
    Result r = Run("/s", "shot shown.png\nkey Escape\n", {"XDG_RUNTIME_DIR=" + run.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "shown.png")) << mode;
    EXPECT_TRUE(fs::is_empty(run)) << "mode " << std::oct << mode;
    fs::remove(dir / "shown.png");
  }
}

TEST_F(Command, TheFontAndColourChosenInSetUpAreTheSaversText) {
  Result r = Run("/c",
                 "click-id 180\ntype DejaVu Serif\nkey Tab\ntype Bold Italic\nkey Tab\ntype 24\n"
                 "click-id 405\nfocus-id 406\nkey F4\ntype r\nkey Return\nkey Return\nclick-id 1\n");
  ASSERT_EQ(r.status, 1) << r.err;
  r = Run("/s", "wait 2000\nshot saver.png\nkey Escape\n");
  ASSERT_EQ(r.status, 0) << r.err;
  platform::Surface shot;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir / "saver.png").string(), shot, error)) << error;
  // The text is red, its underline a solid red line as wide as the text.
  int red = 0, longestRun = 0;
  for (int y = 0; y < shot.height(); ++y) {
    int run = 0;
    for (int x = 0; x < shot.width(); ++x) {
      const bool isRed = platform::ColorFromPixel(shot.pixel(x, y)) == RGB(255, 0, 0);
      red += isRed ? 1 : 0;
      run = isRed ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
  }
  EXPECT_GT(red, 500);
  EXPECT_GT(longestRun, 200);
}

TEST_F(Command, ASecondSaverEndsAtOnceWhileTheFirstRuns) {
  std::string fifo = (dir / "first.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first saver reads its script from the pipe, so it runs as long as
    // the test keeps the pipe open.
    std::string command = "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY" +
                          " STROLLA2_HOST=headless STROLLA2_WINDIR='" + dir.string() + "' XDG_RUNTIME_DIR='" +
                          dir.string() + "' STROLLA2_SCRIPT='" + fifo + "' '" STROLLA2_BINARY "' /s";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int pipe = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(pipe, 0);
  auto send = [&](const std::string& line) {
    ASSERT_EQ(write(pipe, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  };
  send("shot first.png\n");
  // The first saver has reached its message loop once its shot exists.
  for (int i = 0; i < 2000 && !fs::exists(dir / "first.png"); ++i) usleep(5000);
  ASSERT_TRUE(fs::exists(dir / "first.png"));

  Result second = Run("/s", "shot second.png\nkey Escape\n");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_FALSE(fs::exists(dir / "second.png"));  // it showed nothing
  // A run with another Windows directory is another instance altogether.
  fs::create_directory(dir / "elsewhere");
  Result other = Run("/s", "shot other.png\nkey Escape\n", {"STROLLA2_WINDIR=" + (dir / "elsewhere").string()});
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_TRUE(fs::exists(dir / "other.png"));
  // Set-up mode is not held back by the running saver.
  EXPECT_EQ(Run("/c", "key Escape\n").status, 1);

  send("key Escape\n");
  close(pipe);
  int raw = 0;
  ASSERT_EQ(waitpid(first, &raw, 0), first);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);

  // With the first one gone, a new saver runs again.
  Result again = Run("/s", "shot again.png\nkey Escape\n");
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(fs::exists(dir / "again.png"));
}

}  // namespace
