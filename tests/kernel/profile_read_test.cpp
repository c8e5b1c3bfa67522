// Reading private-profile files: the platform's rules on real files,
// including hand-edited and damaged ones.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/temp_dir.h"

namespace {

using strolla2_test::TempWindir;

// Writes exact bytes into a temporary Windows directory and checks what the profile calls read
// back. ReadString passes kAbsent as the default, so a missing key can be told from one with an
// empty value. Two parameterised suites run tables of file texts and integers on the ProfileRead
// fixture; the single tests cover buffer limits, unusable files and the choice of directory. That
// choice follows environment variables, which belong to the whole process. The literal is split
// because \x01 would otherwise take the a and b of "absent" as hex digits.
constexpr char kAbsent[] =
    "\x01"
    "absent";

// The value GetPrivateProfileString gives, or kAbsent when it took the default.
std::string ReadString(const char* section, const char* key, const char* file = "control.ini") {
  char buffer[256];
  GetPrivateProfileString(section, key, kAbsent, buffer, sizeof buffer, file);
  return buffer;
}

class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::ResetLayer(); }
  TempWindir windir;
};

// The file text is a std::string so that it can hold NUL bytes. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;  // kAbsent when the default is expected
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ProfileReadCases : public ProfileRead, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadCases, GivesWhatThePlatformsRulesGive) {
  const ReadCase& c = GetParam();
  windir.Write(c.file);
  EXPECT_EQ(ReadString(c.section, c.key), c.expected);
}

// Names are passed in Windows-1252 and match without regard to case: C9 finds the file's C3 A9.
// \x63 spells a c that would otherwise be read as part of the hex escape before it.
// FirstSectionWins expects the default since the search ends with the first [S], though [s] has
// the key. Texts holding NUL need an explicit length: "[S]", newline, "K=ab", NUL, "cd", newline
// make 12 bytes. A lone E9 is not valid UTF-8, so that file is taken as Windows-1252 and its value
// comes out as C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileReadCases,
    ::testing::Values(
        ReadCase{"CaseOfNames", "[ScreenSaver.Strolla2]\nDispDur=7\n", "screensaver.STROLLA2", "dispdur", "7"},
        ReadCase{"AccentedNamesByWindows1252Case", "[S\xC3\xA9\x63]\nK\xC3\xA9y=1\n", "S\xC9\x43", "K\xE9Y", "1"},
        ReadCase{"BlanksAroundNamesAndValues", "  [ Sec ]  \n\t Key \t=  two words  \n", "Sec", "Key", "two words"},
        ReadCase{"FirstKeyWins", "[S]\nK=first\nK=second\n", "S", "K", "first"},
        ReadCase{"FirstSectionWins", "[S]\nA=1\n[T]\n[s]\nK=later\n", "S", "K", kAbsent},
        ReadCase{"DuplicateSectionFirstValue", "[S]\nK=one\n[S]\nK=two\n", "S", "K", "one"},
        ReadCase{"KeyOutsideAnySection", "K=loose\n[S]\nA=1\n", "S", "K", kAbsent},
        ReadCase{"KeyOfAnotherSection", "[T]\nK=1\n[S]\nA=1\n", "S", "K", kAbsent},
        ReadCase{"CommentIsNoKey", "[S]\n;K=commented\n", "S", "K", kAbsent},
        ReadCase{"HeaderWithoutBracketIsForeign", "[S]\n[T\nK=inS\n", "S", "K", "inS"},
        ReadCase{"ValueWithEquals", "[S]\nK=a=b\n", "S", "K", "a=b"}, ReadCase{"EmptyValue", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"CrLfLineEnds", "[S]\r\nK=v\r\nL=w\r\n", "S", "L", "w"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
        ReadCase{"NoFinalNewline", "[S]\nK=last", "S", "K", "last"},
        ReadCase{"Utf8ComesAsItStands", "[S]\nK=caf\xC3\xA9 \xE2\x82\xAC\n", "S", "K", "caf\xC3\xA9 \xE2\x82\xAC"},
        ReadCase{"Windows1252FileComesAsUtf8", "[S]\nK=caf\xE9\nL=\x80\n", "S", "K", "caf\xC3\xA9"},
        ReadCase{"NulByteEndsTheValue", std::string("[S]\nK=ab\0cd\n", 12), "S", "K", "ab"},
        ReadCase{"BinaryLinesAroundAKey", std::string("\x01\x02\xFF\xFE\0\n[S]\n\x7F\x80junk\nK=v\n\xFF", 22), "S", "K",
                 "v"},
        ReadCase{"MissingSection", "[T]\nK=1\n", "S", "K", kAbsent}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileRead, AMegabyteLineIsSurvivedAndTheKeysAroundItRead) {
  windir.Write("[S]\nBefore=1\nHuge=" + std::string(1 << 20, 'x') + "\nAfter=2");
  EXPECT_EQ(ReadString("S", "Before"), "1");
  EXPECT_EQ(ReadString("S", "After"), "2");
  char buffer[16];
  // At most 15 characters fit beside the terminator; the check leaves open how much of the long
  // value is kept.
  EXPECT_LE(GetPrivateProfileString("S", "Huge", "", buffer, sizeof buffer, "control.ini"), 15);
}

TEST_F(ProfileRead, StringIsCutToTheBufferAndTheCountReturned) {
  windir.Write("[S]\nK=abcdefgh\n");
  char buffer[5] = "zzzz";
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, sizeof buffer, "control.ini"), 4);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(GetPrivateProfileString("S", "Missing", "default", buffer, sizeof buffer, "control.ini"), 4);
  EXPECT_STREQ(buffer, "defa");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, 1, "control.ini"), 0);
  EXPECT_STREQ(buffer, "");
  buffer[0] = 'q';
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, 0, "control.ini"), 0);
  EXPECT_EQ(buffer[0], 'q');  // size 0: nothing written
}

TEST_F(ProfileRead, TheBufferMayBeItsOwnDefault) {
  char buffer[16] = "fallback";
  // No file exists, so the default is used. The call must not clear the output before it has read
  // the default from the same memory.
  EXPECT_EQ(GetPrivateProfileString("S", "K", buffer, buffer, sizeof buffer, "control.ini"), 8);
  EXPECT_STREQ(buffer, "fallback");
}

struct IntCase {
  const char* value;  // nullptr: the key is absent
  int defaultValue;
  UINT expected;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << (c.value != nullptr ? c.value : "(absent)"); }

class ProfileIntCases : public ProfileRead, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntCases, LeadingDigitsIn16Bits) {
  const IntCase& c = GetParam();
  windir.Write(c.value != nullptr ? std::string("[S]\nK=") + c.value + "\n" : "[S]\n");
  EXPECT_EQ(GetPrivateProfileInt("S", "K", c.defaultValue, "control.ini"), c.expected);
}

// The result is the low 16 bits: -19 gives 65536 - 19 = 65517, and 70000 gives 70000 - 65536 =
// 4464. The twenty nines are 10^20 - 1, and 10^20 is a multiple of 65536, so 65535 is left. A key
// that is present but starts with no number gives 0, not the default 7; a plus sign, or a blank
// after the minus, counts as no number. The default is reduced too, so -1 comes back as 65535.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntCases,
                         ::testing::Values(IntCase{"42", 7, 42}, IntCase{"  300  ", 7, 300}, IntCase{"12abc", 7, 12},
                                           IntCase{"abc", 7, 0}, IntCase{"", 7, 0}, IntCase{"0", 7, 0},
                                           IntCase{"-1", 7, 65535}, IntCase{"-19", 7, 65517},
                                           IntCase{"65535", 7, 65535}, IntCase{"65536", 7, 0},
                                           IntCase{"70000", 7, 4464}, IntCase{"99999999999999999999", 7, 65535},
                                           IntCase{"+5", 7, 0}, IntCase{"- 5", 7, 0}, IntCase{nullptr, 300, 300},
                                           IntCase{nullptr, -1, 65535}));

TEST_F(ProfileRead, NothingUsableGivesTheDefaults) {
  // No file at all.
  EXPECT_EQ(ReadString("S", "K"), kAbsent);
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 6, "control.ini"), 6);
  // A directory where the file should be.
  ASSERT_EQ(mkdir(windir.Path("control.ini").c_str(), 0700), 0);
  // On Linux a directory can be opened for reading and only the read fails, so a check of the open
  // alone would not lead to the default.
  EXPECT_EQ(ReadString("S", "K"), kAbsent);
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 6, "control.ini"), 6);
  // A Windows directory that does not exist.
  setenv("STROLLA2_WINDIR", windir.Path("nowhere").c_str(), 1);
  EXPECT_EQ(ReadString("S", "K"), kAbsent);
}

TEST_F(ProfileRead, AnUnreadableFileGivesTheDefaults) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  windir.Write("[S]\nK=secret\n");
  ASSERT_EQ(chmod(windir.Path("control.ini").c_str(), 0), 0);
  EXPECT_EQ(ReadString("S", "K"), kAbsent);
}

TEST_F(ProfileRead, OnlyAPlainFileNameIsTaken) {
  windir.Write("[S]\nK=inside\n");
  ASSERT_EQ(mkdir(windir.Path("sub").c_str(), 0700), 0);
  windir.Write("[S]\nK=below\n", "sub/control.ini");
  EXPECT_EQ(ReadString("S", "K", "control.ini"), "inside");
  // The file in sub exists, so its refusal comes from the name and not from a missing file.
  for (const char* name :
       {"sub/control.ini", "sub\\control.ini", "../control.ini", "..", ".", "", "/etc/passwd", "C:control.ini"}) {
    EXPECT_EQ(ReadString("S", "K", name), kAbsent) << name;
  }
  EXPECT_EQ(ReadString("S", "K", nullptr), kAbsent);
}

TEST_F(ProfileRead, TheWindowsDirectoryIsLookedUpAtEachCall) {
  windir.Write("[S]\nK=first\n");
  EXPECT_EQ(ReadString("S", "K"), "first");
  // The next write goes to another directory, so a path kept from the first call would still give
  // "first".
  TempWindir other;  // moves STROLLA2_WINDIR while it lives
  other.Write("[S]\nK=second\n");
  EXPECT_EQ(ReadString("S", "K"), "second");
}

TEST_F(ProfileRead, WithoutStrolla2WindirTheUsersConfigDirectory) {
  const std::string base = windir.dir();
  unsetenv("STROLLA2_WINDIR");
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied, because a later setenv or unsetenv can invalidate what getenv pointed to. The checks
  // below are EXPECT, which carry on after a failure, so the restoring lines at the end are
  // reached.
  const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  EXPECT_EQ(WritePrivateProfileString("S", "K", "xdg", "control.ini"), TRUE);
  EXPECT_EQ(windir.Read("xdg/strolla2/control.ini"), "[S]\nK=xdg\n");
  EXPECT_EQ(windir.Mode("xdg/strolla2"), 0700);

  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (base + "/home").c_str(), 1);
  EXPECT_EQ(WritePrivateProfileString("S", "K", "home", "control.ini"), TRUE);
  EXPECT_EQ(windir.Read("home/.config/strolla2/control.ini"), "[S]\nK=home\n");

  // No else is needed here: the variable is already unset at this point, while HOME has been set
  // and may have to be removed.
  if (oldXdg != nullptr) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (oldHome != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  setenv("STROLLA2_WINDIR", base.c_str(), 1);
}

}  // namespace
