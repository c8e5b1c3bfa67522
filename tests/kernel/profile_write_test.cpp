// Writing private-profile files: one key changes, every other byte stays, and
// a failed write touches nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/same_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using strolla2_test::TempWindir;

// Makes real writes through WritePrivateProfileString to control.ini in a temporary Windows
// directory, then compares the bytes, modes and directory entries left behind. The parameterized
// cases share one body that writes a starting file, makes one call and compares the whole result.
// The other tests cover quoting, links, concurrent writers and refusals, and the failure fixture
// adds helpers that expect FALSE and an unchanged file. The layer's state belongs to the process,
// so it is reset before and after each test.
class ProfileWrite : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override { platform::testing::ResetLayer(); }
  // What the Windows directory holds, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(windir.dir())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  TempWindir windir;
};

struct EditCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;    // nullptr: remove the section
  const char* value;  // nullptr: remove the key
  std::string after;
};
// Found by gtest through the argument's namespace. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ProfileEdits : public ProfileWrite, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProfileEdits, ChangeOneKeyAndKeepEveryOtherByte) {
  const EditCase& c = GetParam();
  windir.Write(c.before);
  // Null pointers in the case go straight through, so this one call replaces, adds, removes a key
  // or removes a section.
  EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"), TRUE);
  EXPECT_TRUE(strolla2_test::SameBytes(windir.Read(), c.after));
}

// Lines another program (or a hand) put there, which must all survive.
const std::string kForeign =
    "; kept by hand\r\n"
    "loose=outside any section\n"
    "[Other]\n"
    "x = 1   \n"
    "junk \x01\xFF line\n"
    "\n";

// Names match in any case, and a replaced line keeps its text through the equals sign: "  dispDUR
// = 3" becomes "  dispDUR =12", losing the blank that followed the sign. A new section after
// existing text gets a blank line before it. Text is converted to the file's encoding: E9 80 is
// not valid UTF-8, so it is taken as Windows-1252 and enters a UTF-8 file as C3 A9 E2 82 AC, while
// E2 82 AC enters a Windows-1252 file as the single byte 80. The NUL case passes its length, 4 + 3
// + 4 = 11, because a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileEdits,
    ::testing::Values(
        EditCase{"NewFile", "", "S", "K", "v", "[S]\nK=v\n"},
        EditCase{"ReplaceKeepsSpellingAndSpacing", kForeign + "[s]\n  dispDUR = 3\nNext=1\n", "S", "DispDur", "12",
                 kForeign + "[s]\n  dispDUR =12\nNext=1\n"},
        EditCase{"AddKeyAfterTheSectionsLastLine", "[S]\nA=1\n\n\n[T]\nB=2\n", "S", "K", "v",
                 "[S]\nA=1\nK=v\n\n\n[T]\nB=2\n"},
        EditCase{"AddSectionAtTheEnd", kForeign + "[Other2]\ny=2\n", "New", "K", "v",
                 kForeign + "[Other2]\ny=2\n\n[New]\nK=v\n"},
        EditCase{"NoFinalNewline", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\nK=v\n"},
        EditCase{"NoFinalNewlineNewSection", "[T]\nA=1", "S", "K", "v", "[T]\nA=1\n\n[S]\nK=v\n"},
        EditCase{"CrLfFileGetsCrLfLines", "[S]\r\nA=1\r\n", "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n"},
        EditCase{"CrLfLineReplacedKeepsItsEnd", "[S]\r\nK=1\r\nL=2", "S", "K", "22", "[S]\r\nK=22\r\nL=2"},
        EditCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[S]\nK=1\n", "S", "K", "2", "\xEF\xBB\xBF[S]\nK=2\n"},
        EditCase{"OnlyTheFirstDuplicateChanges", "[S]\nK=1\nK=1\n[S]\nK=1\n", "S", "K", "2",
                 "[S]\nK=2\nK=1\n[S]\nK=1\n"},
        EditCase{"LooseKeyIsNotTheSectionsKey", "K=loose\n[S]\n", "S", "K", "v", "K=loose\n[S]\nK=v\n"},
        EditCase{"Utf8FileGetsUtf8", "[S]\nA=\xC3\xA9\n", "S", "K", "\xE9\x80",
                 "[S]\nA=\xC3\xA9\nK=\xC3\xA9\xE2\x82\xAC\n"},
        EditCase{"Windows1252FileStaysWindows1252", "[S]\nA=\xE9\n", "S", "K", "\xE9", "[S]\nA=\xE9\nK=\xE9\n"},
        EditCase{"Windows1252FileStaysWindows1252ForUtf8Text", "[S]\nA=\xE9\n", "S", "K", "\xE2\x82\xAC",
                 "[S]\nA=\xE9\nK=\x80\n"},
        // Ж has no byte there: the whole file becomes UTF-8, its other texts unchanged.
        EditCase{"Windows1252FileTakingWhatItLacksBecomesUtf8", "[S]\r\nA=\xE9\r\n; caf\xE9\r\n", "S", "K", "\xD0\x96",
                 "[S]\r\nA=\xC3\xA9\r\n; caf\xC3\xA9\r\nK=\xD0\x96\r\n"},
        EditCase{"LineBreaksInAValueBecomeBlanks", "", "S", "K", "a\r\nB=c", "[S]\nK=a  B=c\n"},
        EditCase{"EmptyValueKeepsTheKey", "[S]\nK=1\n", "S", "K", "", "[S]\nK=\n"},
        EditCase{"RemoveKey", "[S]\nA=1\nk=2\nB=3\n", "S", "K", nullptr, "[S]\nA=1\nB=3\n"},
        EditCase{"RemoveMissingKeyChangesNothing", "[S]\r\nA=1", "S", "K", nullptr, "[S]\r\nA=1"},
        EditCase{"RemoveSection", "[T]\nA=1\n[S]\nK=1\n; note\n[U]\nB=2\n", "s", nullptr, nullptr,
                 "[T]\nA=1\n[U]\nB=2\n"},
        EditCase{"AMegabyteLineIsKept", "[S]\nHuge=" + std::string(1 << 20, 'x') + "\nK=1", "S", "K", "2",
                 "[S]\nHuge=" + std::string(1 << 20, 'x') + "\nK=2"},
        EditCase{"NulBytesAreKept", std::string("[S]\n\0\0\nK=1\n", 11), "S", "K", "2",
                 std::string("[S]\n\0\0\nK=2\n", 11)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileWrite, WhatIsWrittenReadsBack) {
  // Blanks at the ends and quotes of a value's own survive: such a value is
  // written in quotes, which reading takes off again.
  struct Case {
    const char* value;
    // The whole key line expected in the file, which shows whether quotes were added.
    const char* line;
  };
  // Quotes are added for blanks at an end or a matching pair around the value, since reading would
  // strip those. Thus "quoted" is stored with two quotes on each side and loses one pair when
  // read. Quotes inside the text, or one quote alone, form no enclosing pair and are stored bare.
  const Case cases[] = {
      {"plain \xC3\xA9", "K=plain \xC3\xA9\n"},
      {"  padded value ", "K=\"  padded value \"\n"},
      {"\"quoted\"", "K=\"\"quoted\"\"\n"},
      {"'single'", "K=\"'single'\"\n"},
      {"a \"b\" c", "K=a \"b\" c\n"},
      {"\"", "K=\"\n"},
      {"", "K=\n"},
  };
  for (const auto& c : cases) {
    // Each pass overwrites the same key, so the file must hold just one header and one line, with
    // nothing left of the previous value.
    ASSERT_EQ(WritePrivateProfileString("S", "K", c.value, "control.ini"), TRUE);
    char buffer[64];
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, c.value);
    EXPECT_EQ(windir.Read(), std::string("[S]\n") + c.line) << c.value;
  }
  // Blanks around a value written by hand do not count, and its quotes go.
  windir.Write("[S]\nK =   \"  kept \"  \nL= 'x' \n");
  char buffer[64];
  GetPrivateProfileString("S", "K", "", buffer, sizeof buffer, "control.ini");
  EXPECT_STREQ(buffer, "  kept ");
  GetPrivateProfileString("S", "L", "", buffer, sizeof buffer, "control.ini");
  EXPECT_STREQ(buffer, "x");
}

TEST_F(ProfileWrite, NewFilesArePrivateAndModesAreKept) {
  // Neither level of this path exists yet, so the write has to create both directories as well as
  // the file.
  setenv("STROLLA2_WINDIR", windir.Path("a/b").c_str(), 1);
  ASSERT_EQ(WritePrivateProfileString("S", "K", "v", "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode("a"), 0700);
  EXPECT_EQ(windir.Mode("a/b"), 0700);
  EXPECT_EQ(windir.Mode("a/b/control.ini"), 0600);

  // 0640 differs from the 0600 a new file gets, so finding it after the next write shows that the
  // mode was carried over.
  ASSERT_EQ(chmod(windir.Path("a/b/control.ini").c_str(), 0640), 0);
  ASSERT_EQ(WritePrivateProfileString("S", "K", "w", "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode("a/b/control.ini"), 0640);
  EXPECT_EQ(windir.Read("a/b/control.ini"), "[S]\nK=w\n");
}

TEST_F(ProfileWrite, ALinkedFileStaysLinked) {
  // The directory must be closed to other users, because a write through a link into one they can
  // write to is refused.
  ASSERT_EQ(mkdir(windir.Path("dotfiles").c_str(), 0700), 0);
  windir.Write("[S]\nK=1\n", "dotfiles/control.ini");
  ASSERT_EQ(symlink("dotfiles/control.ini", windir.Path("control.ini").c_str()), 0);
  ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "control.ini"), TRUE);
  struct stat info {};
  // lstat looks at the link itself. With stat, a regular file put in the link's place could not be
  // told from the link.
  ASSERT_EQ(lstat(windir.Path("control.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(windir.Read("dotfiles/control.ini"), "[S]\nK=2\n");
}

TEST_F(ProfileWrite, NoTemporaryFileIsLeftBehind) {
  ASSERT_EQ(WritePrivateProfileString("S", "K", "v", "control.ini"), TRUE);
  ASSERT_EQ(WritePrivateProfileString("S", "L", "w", "control.ini"), TRUE);
  // The lock file is expected to stay. Comparing the full list catches a leftover under whatever
  // name it has.
  EXPECT_EQ(Names(), (std::vector<std::string>{"control.ini", "control.ini.lock"}));
}

TEST_F(ProfileWrite, ASecondWritersKeySurvivesOurWrite) {
  ASSERT_EQ(WritePrivateProfileString("S", "Ours", "1", "control.ini"), TRUE);
  // Another program adds its own key between two of our writes.
  windir.Write(windir.Read() + "Theirs=2\n[Their section]\nX=3\n");
  // The write has to start from the file as it is now. Working from what the first write left
  // would drop Theirs, which was appended inside [S], and the section after it.
  ASSERT_EQ(WritePrivateProfileString("S", "Ours", "4", "control.ini"), TRUE);
  EXPECT_EQ(windir.Read(), "[S]\nOurs=4\nTheirs=2\n[Their section]\nX=3\n");
}

// Six processes write 15 keys each, 90 in all, into two shared sections of 45. Each key name is
// unique, so a missing one means that a writer replaced the file from a stale copy.
TEST_F(ProfileWrite, WritersRunningAtOnceLoseNoKey) {
  constexpr int kWriters = 6;
  constexpr int kKeysEach = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kKeysEach; ++k) {
        const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
        // The call stands before "&& ok", so the remaining keys are still written after one
        // failure.
        ok = WritePrivateProfileString(w % 2 == 0 ? "Even" : "Odd", key.c_str(), "v", "control.ini") == TRUE && ok;
      }
      // _exit ends the child without running destructors or exit handlers, which would otherwise
      // act on the parent's fixture and test run.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All the writers must have ended before the keys are read back.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeysEach; ++k) {
      const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
      char buffer[8];
      GetPrivateProfileString(w % 2 == 0 ? "Even" : "Odd", key.c_str(), "", buffer, sizeof buffer, "control.ini");
      EXPECT_STREQ(buffer, "v") << key;
    }
  }
}

// Each way a write can fail reports FALSE and leaves the file byte for byte.
class ProfileWriteFailure : public ProfileWrite {
 protected:
  // Mixed line breaks, bytes that are not UTF-8 and a last line without its break: a rewrite that
  // tidied any of these would show in the comparison.
  const std::string kOriginal = "; hand-made\r\n[S]\nK=old\n\xFF\x01 trailing";
  // Root reads and writes everything: as root the write is made by a child
  // that has become an ordinary user owning the directory and the file.
  bool WriteFailsForAnOrdinaryUser() {
    const uid_t user = geteuid() == 0 ? 4242 : geteuid();
    // Directory and file go to the user who will write, so that the refusal comes from the modes
    // under test and not from a foreign owner.
    if (chown(windir.dir().c_str(), user, user) != 0 || chown(windir.Path("control.ini").c_str(), user, user) != 0) {
      return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // The group is changed first, because once the user is no longer root setgid would be
      // denied. Exit code 2 counts as a failed check, as does a write that succeeds.
      if (geteuid() == 0 && (setgid(user) != 0 || setuid(user) != 0)) _exit(2);
      _exit(WritePrivateProfileString("S", "K", "new", "control.ini") == FALSE ? 0 : 1);
    }
    int status = 0;
    // The test on pid comes first: after a failed fork it is -1, which waitpid would take as any
    // child.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void ExpectRefusedAndIntact(const char* section, const char* key, const char* value,
                              const char* file = "control.ini") {
    EXPECT_EQ(WritePrivateProfileString(section, key, value, file), FALSE);
    // This reads control.ini whatever name was passed, so a refused path must also leave the
    // ordinary file alone.
    EXPECT_EQ(windir.Read(), kOriginal);
  }
};

TEST_F(ProfileWriteFailure, TheTestSeam) {
  windir.Write(kOriginal);
  platform::testing::TestSeams().failProfileWrite = true;
  // The three calls cover replacing a key, removing a key and removing a section.
  ExpectRefusedAndIntact("S", "K", "new");
  ExpectRefusedAndIntact("S", "K", nullptr);
  ExpectRefusedAndIntact("S", nullptr, nullptr);
}

TEST_F(ProfileWriteFailure, AReadOnlyFile) {
  windir.Write(kOriginal);
  // Replacing a file by rename needs permission on the directory alone, so the file's own mode has
  // to be respected separately. No child is used here: the refusal is expected for root too.
  ASSERT_EQ(chmod(windir.Path("control.ini").c_str(), 0444), 0);
  ExpectRefusedAndIntact("S", "K", "new");
  EXPECT_EQ(windir.Mode(), 0444);
}

TEST_F(ProfileWriteFailure, AnUnwritableDirectory) {
  windir.Write(kOriginal);
  // 0500 still allows listing and reading but no new entries. Root is not bound by it, hence the
  // child.
  ASSERT_EQ(chmod(windir.dir().c_str(), 0500), 0);
  EXPECT_TRUE(WriteFailsForAnOrdinaryUser());
  EXPECT_EQ(windir.Read(), kOriginal);
}
TEST_F(ProfileWriteFailure, AFullDisk) {
  windir.Write(kOriginal);
  platform::testing::TestSeams().profileWriteErrno = ENOSPC;
  ExpectRefusedAndIntact("S", "K", "new");
  // A new section takes a different path through the edit than a replaced key, and must fail just
  // as cleanly.
  ExpectRefusedAndIntact("T", "K", "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"control.ini", "control.ini.lock"}));
}

TEST_F(ProfileWriteFailure, ALockHeldByAnotherProgram) {
  windir.Write(kOriginal);
  const int fd = open(windir.Path("control.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // another open file: flock keeps it from us too
  // The write has to give up by itself, since the lock is held until the close below; waiting
  // without limit would hang the test.
  ExpectRefusedAndIntact("S", "K", "new");
  // Closing the only descriptor releases the lock. The write that then succeeds shows that the
  // lock was the cause of the refusal.
  close(fd);
  EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), TRUE);
}

TEST_F(ProfileWriteFailure, AnUnreadableFile) {
  windir.Write(kOriginal);
  // Writable but not readable: the other lines cannot be known, and treating the file as empty
  // would lose them.
  ASSERT_EQ(chmod(windir.Path("control.ini").c_str(), 0200), 0);
  EXPECT_TRUE(WriteFailsForAnOrdinaryUser());
  // Read access is needed again before an ordinary user can compare the contents.
  ASSERT_EQ(chmod(windir.Path("control.ini").c_str(), 0600), 0);
  EXPECT_EQ(windir.Read(), kOriginal);
}

TEST_F(ProfileWriteFailure, ADirectoryWhereTheFileShouldBe) {
  ASSERT_EQ(mkdir(windir.Path("control.ini").c_str(), 0700), 0);
  windir.Write("inside", "control.ini/keep");
  EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), FALSE);
  EXPECT_EQ(windir.Read("control.ini/keep"), "inside");
}

TEST_F(ProfileWriteFailure, AFileWhereTheWindowsDirectoryShouldBe) {
  windir.Write("not a directory", "windir");
  // The configured directory is a regular file, so it can neither hold control.ini nor be created.
  setenv("STROLLA2_WINDIR", windir.Path("windir").c_str(), 1);
  EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "control.ini"), FALSE);
  EXPECT_EQ(windir.Read("windir"), "not a directory");
}

TEST_F(ProfileWriteFailure, NamesThatWouldBreakTheFileOrLeaveTheDirectory) {
  windir.Write(kOriginal);
  // Written out, this name would read back as key "a" with value "b=v". Likewise a line break
  // would split the line, a leading semicolon would make it a comment, and a bracket would end the
  // header early.
  ExpectRefusedAndIntact("S", "a=b", "v");
  ExpectRefusedAndIntact("S", "a\nb", "v");
  ExpectRefusedAndIntact("S", ";K", "v");
  ExpectRefusedAndIntact("S", "", "v");
  ExpectRefusedAndIntact("S]", "K", "v");
  ExpectRefusedAndIntact("S\n[T", "K", "v");
  // Names are trimmed, so a section of blanks is an empty name.
  ExpectRefusedAndIntact("  ", "K", "v");
  ExpectRefusedAndIntact(nullptr, "K", "v");
  for (const char* file : {"../control.ini", "sub/control.ini", "/tmp/control.ini", "..", "", "C:x.ini"}) {
    ExpectRefusedAndIntact("S", "K", "v", file);
  }
  ExpectRefusedAndIntact("S", "K", "v", nullptr);
  // The lock lies beside its file, so one in the parent directory would show that the path was
  // followed before it was refused.
  EXPECT_FALSE(windir.Exists("../control.ini.lock"));
}

}  // namespace
