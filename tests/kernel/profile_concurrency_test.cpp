// Writers that die half-way and writers that run at once: the file is always
// a whole one, and no key that a write reported is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <string_view>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/temp_dir.h"

namespace {

using strolla2_test::TempWindir;

class ProfileConcurrency : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override { platform::testing::ResetLayer(); }

  // Runs `body` in a child process; its exit status, or 128 + the signal.
  template <typename Body>
  static pid_t Spawn(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  TempWindir windir;
};

TEST_F(ProfileConcurrency, AWriterKilledBeforeItsRenameLeavesTheOldFileWhole) {
  const std::string original = "[S]\nK=old\n; " + std::string(5000, 'x') + "\n";
  windir.Write(original);
  const pid_t pid = Spawn([] {
    platform::testing::TestSeams().killBeforeRename = true;
    WritePrivateProfileString("S", "K", "new", "control.ini");
    return 0;
  });
  ASSERT_EQ(Wait(pid), 128 + SIGKILL);
  EXPECT_EQ(windir.Read(), original);
  // The next writer is not held up by what the dead one left.
  ASSERT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), TRUE);
  char buffer[8];
  GetPrivateProfileString("S", "K", "", buffer, sizeof buffer, "control.ini");
  EXPECT_STREQ(buffer, "new");
}

// A whole file of this test: "[S]" and then only lines "A<n>=v" or "B<n>=v",
// each ended.
bool Whole(std::string_view file) {
  if (!file.starts_with("[S]\n")) return file.empty();
  file.remove_prefix(4);
  while (!file.empty()) {
    const std::size_t nl = file.find('\n');
    if (nl == std::string_view::npos) return false;
    const std::string_view line = file.substr(0, nl);
    if (line.size() < 4 || (line[0] != 'A' && line[0] != 'B') || !line.ends_with("=v")) return false;
    file.remove_prefix(nl + 1);
  }
  return true;
}

TEST_F(ProfileConcurrency, TwoWritersLoseNoKeyAndAReaderNeverSeesAHalfFile) {
  constexpr int kKeysEach = 1000;
  auto writer = [](char name) {
    return [name] {
      for (int k = 0; k < kKeysEach; ++k) {
        const std::string key = name + std::to_string(k);
        if (WritePrivateProfileString("S", key.c_str(), "v", "control.ini") != TRUE) return 1;
      }
      return 0;
    };
  };
  const pid_t a = Spawn(writer('A'));
  const pid_t b = Spawn(writer('B'));
  // The reader reads the bytes as any program would, until both are done.
  const std::string path = windir.Path("control.ini");
  const pid_t reader = Spawn([&] {
    int reads = 0;
    for (;;) {
      const bool last = kill(a, 0) != 0 && kill(b, 0) != 0;  // reaped or gone: one more read
      if (!Whole(windir.Read())) return 1;
      ++reads;
      if (last || reads > 10000000) break;
    }
    return 0;
  });
  EXPECT_EQ(Wait(a), 0);
  EXPECT_EQ(Wait(b), 0);
  EXPECT_EQ(Wait(reader), 0) << "the reader saw a file that was not whole";
  int missing = 0;
  for (char name : {'A', 'B'}) {
    for (int k = 0; k < kKeysEach; ++k) {
      const std::string key = name + std::to_string(k);
      char buffer[4];
      GetPrivateProfileString("S", key.c_str(), "", buffer, sizeof buffer, "control.ini");
      if (std::string_view(buffer) != "v") ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
