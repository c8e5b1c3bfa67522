// A write that fails at a dialog's OK: the user is told which file and why,
// the dialog stays open to try again or cancel, and the file is untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/testing/testing.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;

// Makes the write behind a dialog's OK fail and checks what the user then sees. Each row of
// kDialogs gives the script up to the failing OK and the keys that close what stays open; the
// tests put probe steps around it, which run code while the dialogs are up. The fixture class
// holds the lock descriptor, which one of the causes takes and gives back. The first test pairs
// every dialog with every cause, the second clears the cause and repeats the OK.
constexpr char kSaver[] = "ScreenSaver.strolla2";
constexpr char kFile[] = "[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nPWProtected=1\n";

struct Dialog {
  const char* name;
  std::string script;   // up to the OK that fails
  const char* caption;  // of the dialog, still open after the message
  const char* boxCaption;
  // One Escape for the configuration dialog itself, two where a nested dialog has to be cancelled
  // first.
  std::string closing;   // what cancels the dialogs left open
  const char* savedKey;  // one of the keys its OK stores
  const char* savedSection;
};

const Dialog kDialogs[] = {
    {"configuration", "click-id 1\n", "Strolla2 Screen Saver", "Error", "key Escape\n", "Elapse", kSaver},
    {"timed text", "click-id 2023\nclick-id 1\n", "Timed Text", "Kestrune - Error", "key Escape\nkey Escape\n",
     "Enable", kSaver},
    {"password", "click-id 109\ntype a\nfocus-id 106\ntype a\nclick-id 1\n", "Change Password", "Change Password",
     "key Escape\nkey Escape\n", "Password", "ScreenSaver"},
};

class SaveFailure : public SetupFixture {
 protected:
  void TearDown() override {
    if (lockFd_ >= 0) close(lockFd_);
    SetupFixture::TearDown();
  }
  // A flock belongs to the open file it was taken on, so another open of the lock file conflicts
  // with it even inside this process. Closing lockFd_ releases it.
  void HoldLock() {
    lockFd_ = open(windir.Path("control.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lockFd_, 0);
    ASSERT_EQ(flock(lockFd_, LOCK_EX), 0);
  }
  int lockFd_ = -1;
};

TEST_F(SaveFailure, EachDialogSaysWhyAndStaysOpenAndTheFileIsUntouched) {
  struct Cause {
    const char* name;
    std::function<void()> make;
    std::function<void()> undo;
    std::string reason;
  };
  const std::string dir = windir.dir();
  const std::string file = windir.Path("control.ini");
  const Cause causes[] = {
      {"a full disk", [] { platform::testing::TestSeams().profileWriteErrno = ENOSPC; },
       [] { platform::testing::TestSeams().profileWriteErrno = 0; }, "No space left on device"},
      {"a read-only file", [&] { chmod(file.c_str(), 0444); }, [&] { chmod(file.c_str(), 0600); },
       "the file is read-only"},
      {"a lock held by another program", [this] { HoldLock(); },
       [this] {
         close(lockFd_);
         // -1 keeps TearDown from closing the descriptor a second time.
         lockFd_ = -1;
       },
       "another program holds its lock (" + file + ".lock)"},
      {"a directory others may write to", [&] { chmod(dir.c_str(), 0777); }, [&] { chmod(dir.c_str(), 0700); },
       "the directory " + dir + " can be written by other users"},
  };
  for (const Dialog& d : kDialogs) {
    for (const Cause& c : causes) {
      SCOPED_TRACE(std::string(d.name) + ", " + c.name);
      windir.Write(kFile);
      ShownBox box;
      std::string after;
      probes["box"] = [&] { box = MessageBoxShown(); };
      probes["after"] = [&] { after = TextOf(GetActiveWindow()); };
      // Set in motion by the script's first step, so that kFile is written and set-up has started
      // before anything fails.
      probes["cause"] = c.make;
      EXPECT_EQ(RunSetupAgain("probe cause\n" + d.script + "probe box\nkey Return\nprobe after\n" + d.closing), 1);
      c.undo();
      EXPECT_EQ(box.text, "Cannot save the settings to " + windir.Path("control.ini") + ": " + c.reason + ".");
      EXPECT_EQ(box.caption, d.boxCaption);
      EXPECT_EQ(box.icon, LoadIcon(0, IDI_EXCLAMATION));
      EXPECT_EQ(after, d.caption);
      EXPECT_EQ(Ini(), kFile);
    }
  }
}

// Once the cause is gone, the same OK in the same dialog saves.
TEST_F(SaveFailure, TheDialogThatStayedSavesAtTheNextOk) {
  for (const Dialog& d : kDialogs) {
    SCOPED_TRACE(d.name);
    windir.Write(kFile);
    probes["full"] = [] { platform::testing::TestSeams().profileWriteErrno = ENOSPC; };
    probes["gone"] = [] { platform::testing::TestSeams().profileWriteErrno = 0; };
    // A successful OK closes one dialog itself, so closing has one Escape more than is needed
    // here.
    EXPECT_EQ(RunSetupAgain("probe full\n" + d.script + "key Return\nprobe gone\nclick-id 1\n" + d.closing), 1);
    // kFile has none of the three savedKey entries, so finding one proves that this OK wrote it.
    EXPECT_NE(Key(d.savedKey, d.savedSection), "(none)");
  }
}

}  // namespace
