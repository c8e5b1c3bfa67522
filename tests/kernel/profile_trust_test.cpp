// What the profile functions refuse to trust or to give away: directories
// other users can write to, links out of them, a world-readable password,
// and what they keep between calls (the parsed file) only while it is the
// same file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/same_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using strolla2_test::TempWindir;

constexpr uid_t kOtherUser = 4242;

class ProfileTrust : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override { platform::testing::ResetLayer(); }

  std::string Read(const char* section, const char* key) {
    char buffer[256];
    GetPrivateProfileString(section, key, "(absent)", buffer, sizeof buffer, "control.ini");
    return buffer;
  }

  TempWindir windir;
};

// Makes the directory at `path` untrustworthy in one way; false when this
// process cannot (another owner needs root).
struct DirectoryCase {
  const char* name;
  mode_t mode;
  bool otherOwner;
};
void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }

bool Spoil(const std::string& path, const DirectoryCase& c) {
  if (c.otherOwner && (geteuid() != 0 || chown(path.c_str(), kOtherUser, kOtherUser) != 0)) return false;
  return chmod(path.c_str(), c.mode) == 0;
}

class UntrustedDirectories : public ProfileTrust, public ::testing::WithParamInterface<DirectoryCase> {};

const auto kUntrusted =
    ::testing::Values(DirectoryCase{"GroupWritable", 0770, false}, DirectoryCase{"OtherWritable", 0707, false},
                      DirectoryCase{"StickyLikeTmp", 01777, false}, DirectoryCase{"AnotherUsers", 0700, true});

TEST_P(UntrustedDirectories, NothingIsWrittenThereAndOneLineSaysWhy) {
  const std::string original = "[S]\nK=old\n";
  windir.Write(original);
  if (!Spoil(windir.dir(), GetParam())) GTEST_SKIP() << "only root can give a directory to another user";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("S", "L", "new", "control.ini"), FALSE);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(windir.Read(), original);
  EXPECT_FALSE(windir.Exists("control.ini.lock"));
  // One line for the run, naming the directory.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(windir.dir()), std::string::npos) << err;
  // Reading is not refused: the saver still runs with what is there.
  EXPECT_EQ(Read("S", "K"), "old");
}

TEST_P(UntrustedDirectories, ALinkIntoSuchADirectoryIsNotFollowed) {
  const std::string target = "[S]\nK=old\n";
  ASSERT_EQ(mkdir(windir.Path("shared").c_str(), 0700), 0);
  windir.Write(target, "shared/control.ini");
  if (!Spoil(windir.Path("shared"), GetParam())) GTEST_SKIP() << "only root can give a directory to another user";
  ASSERT_EQ(symlink("shared/control.ini", windir.Path("control.ini").c_str()), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), FALSE);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(windir.Read("shared/control.ini"), target);
  EXPECT_NE(err.find(windir.Path("shared")), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UntrustedDirectories, kUntrusted,
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTrust, AReadableDirectoryOfOurOwnIsTrusted) {
  // Readable by all, writable by us alone: the rule of ~/.ssh.
  ASSERT_EQ(chmod(windir.dir().c_str(), 0755), 0);
  EXPECT_EQ(WritePrivateProfileString("S", "K", "v", "control.ini"), TRUE);
}

TEST_F(ProfileTrust, TheWordPasswordMakesTheFilePrivate) {
  windir.Write("[ScreenSaver]\nOther=1\n");
  ASSERT_EQ(chmod(windir.Path("control.ini").c_str(), 0644), 0);
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Other", "2", "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode(), 0644);  // any other key keeps the mode
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "PASSWORD", "X$?", "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode(), 0600);
  EXPECT_EQ(windir.Read(), "[ScreenSaver]\nOther=2\nPASSWORD=X$?\n");
}

TEST_F(ProfileTrust, ALinkedFileGetsPrivateWhereItLives) {
  ASSERT_EQ(mkdir(windir.Path("dotfiles").c_str(), 0700), 0);
  windir.Write("[ScreenSaver]\n", "dotfiles/control.ini");
  ASSERT_EQ(chmod(windir.Path("dotfiles/control.ini").c_str(), 0664), 0);
  ASSERT_EQ(symlink("dotfiles/control.ini", windir.Path("control.ini").c_str()), 0);
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Password", "X", "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode("dotfiles/control.ini"), 0600);
}

TEST_F(ProfileTrust, ReadsTrimNamesAsWritesDo) {
  ASSERT_EQ(WritePrivateProfileString(" S\t", "  K ", "v", "control.ini"), TRUE);
  EXPECT_EQ(windir.Read(), "[S]\nK=v\n");
  EXPECT_EQ(Read(" S\t", "  K "), "v");
  EXPECT_EQ(GetPrivateProfileInt("S ", " K", 7, "control.ini"), 0u);  // "v" has no digits: found, 0
  EXPECT_EQ(Read("  ", "K"), "(absent)");
}

// A file read as Windows-1252 means the same after any write, even one that
// takes away its last byte that is not valid UTF-8.
TEST_F(ProfileTrust, AWindows1252FileKeepsItsMeaning) {
  struct Case {
    const char* name;
    std::string file;
    const char* key;    // the key written (or removed)
    const char* value;  // nullptr: removed
  };
  const Case cases[] = {
      {"RemoveTheLastInvalidByte", "[S]\nA=\xC3\xA9t\xE9\nB=\xFF\n", "B", nullptr},
      {"OverwriteIt", "[S]\nA=\xC3\xA9t\xE9\nB=\xFF\n", "B", "plain"},
      {"WriteMoreLatin", "[S]\nA=\xC3\xA9\nB=\xE9\n", "B", "\xC3\xA9"},
      {"StillWindows1252", "[S]\nA=\xC3\xA9\nB=\xE9\nC=\xFF\n", "B", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windir.Write(c.file);
    std::map<std::string, std::string> before;
    for (const char* key : {"A", "B", "C"}) before[key] = Read("S", key);
    ASSERT_EQ(WritePrivateProfileString("S", c.key, c.value, "control.ini"), TRUE);
    for (const char* key : {"A", "B", "C"}) {
      const std::string expected = key != std::string(c.key) ? before[key] : c.value != nullptr ? c.value : "(absent)";
      EXPECT_EQ(Read("S", key), expected) << key;
    }
  }
}

TEST_F(ProfileTrust, AFileIsParsedOnceWhileItIsUnchanged) {
  windir.Write("[S]\nA=1\nB=2\n; " + std::string(100000, 'x') + "\n");
  for (int i = 0; i < 19; ++i) EXPECT_EQ(Read("S", "A"), "1");
  EXPECT_EQ(platform::testing::ProfileParses(), 1);

  // Another program's change is seen at the next read, whatever it keeps:
  // here the size and, as far as its clock tells, the time.
  struct stat before {};
  ASSERT_EQ(stat(windir.Path("control.ini").c_str(), &before), 0);
  windir.Write("[S]\nA=3\nB=2\n; " + std::string(100000, 'x') + "\n", "control.ini.new");
  ASSERT_EQ(rename(windir.Path("control.ini.new").c_str(), windir.Path("control.ini").c_str()), 0);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, windir.Path("control.ini").c_str(), times, 0), 0);
  EXPECT_EQ(Read("S", "A"), "3");

  // Rewritten in place with the same size: the time tells it.
  const int fd = open(windir.Path("control.ini").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "4", 1, 6), 1);
  close(fd);
  struct timespec later[2] = {before.st_atim, before.st_mtim};
  later[1].tv_sec += 1;
  ASSERT_EQ(utimensat(AT_FDCWD, windir.Path("control.ini").c_str(), later, 0), 0);
  EXPECT_EQ(Read("S", "A"), "4");

  // Our own write is seen, and a reset forgets the file.
  ASSERT_EQ(WritePrivateProfileString("S", "A", "5", "control.ini"), TRUE);
  EXPECT_EQ(Read("S", "A"), "5");
  platform::testing::ResetLayer();
  EXPECT_EQ(platform::testing::ProfileParses(), 0);
  EXPECT_EQ(Read("S", "B"), "2");
  EXPECT_EQ(platform::testing::ProfileParses(), 1);
}

}  // namespace
