// Several keys in one write: the file that one write after another would
// leave, made with one read and one replacement, and all or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/same_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ProfileString;
using strolla2_test::TempWindir;

class ProfileStrings : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override { platform::testing::ResetLayer(); }

  // The file that writing `keys` one by one leaves after `before`.
  std::string OneByOne(const std::string& before, const std::vector<ProfileString>& keys) {
    windir.Write(before);
    for (const ProfileString& k : keys) {
      EXPECT_EQ(WritePrivateProfileString(k.section.c_str(), k.key.c_str(), k.value.c_str(), "control.ini"), TRUE);
    }
    return windir.Read();
  }
  std::string AllAtOnce(const std::string& before, const std::vector<ProfileString>& keys) {
    windir.Write(before);
    EXPECT_EQ(platform::WritePrivateProfileStrings(keys, "control.ini"), TRUE);
    return windir.Read();
  }
  TempWindir windir;
};

struct Case {
  const char* name;
  std::string before;
  std::vector<ProfileString> keys;
};

// Each file and list is built to reach a different rule of where and how a
// line is written: new keys after the section's last line that is not
// blank, line breaks taken from the neighbours, a last line without its
// break, new sections at the end, a key set twice, names in other cases,
// and a Windows-1252 file that an edit leaves valid UTF-8.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"an empty file", "", {{"S", "A", "1"}, {"T", "B", "2"}, {"S", "C", "3"}}},
      {"keys replaced and added",
       "; head\n[S]\nA=old\n\n\n[T]\nx=1\n",
       {{"S", "a", "new"}, {"S", "B", "b"}, {"T", "y", "2"}, {"s", "C", " padded "}, {"S", "B", "again"}}},
      {"CRLF and no last break",
       "[S]\r\nA=1\r\n[T]\r\nB=2",
       {{"T", "C", "3"}, {"U", "D", "4"}, {"S", "E", "5"}, {"T", "B", "two"}, {"U", "F", "6"}}},
      {"a header last without its break", "[S]", {{"S", "A", "1"}, {"S", "B", "2"}}},
      {"a last section that ends in blank lines", "[S]\nA=1\n\n\n", {{"S", "B", "2"}, {"N", "C", "3"}}},
      {"a comment last", "[S]\nA=1\n; end", {{"N", "K", "v"}, {"S", "B", "2"}, {"N", "L", "w"}}},
      {"a later section of the same name", "[S]\nA=1\n[T]\n[s]\nB=2\n", {{"S", "B", "3"}, {"S", "A", "4"}}},
      {"UTF-8 names", "[S]\n\xC3\xA9t\xC3\xA9=1\n", {{"S", "\xC9T\xC9", "2"}, {"S", "\xE9t\xE9 2", "\xFC"}}},
      {"Windows-1252 that becomes UTF-8",
       "[S]\nA=\xE9\nB=x\n",
       {{"S", "A", "plain"}, {"S", "C", "\xFC"}, {"S", "B", "\xE4"}}},
      {"Windows-1252 left ASCII, then UTF-8 text", "[S]\nA=\xE9\n", {{"S", "A", "a"}, {"S", "B", "\xE9"}}},
      {"Windows-1252 that stays so", "[S]\nA=\xE9\n", {{"S", "B", "\xFC"}, {"T", "C", "d"}}},
      {"a byte-order mark", "\xEF\xBB\xBF[S]\nA=1\n", {{"S", "A", "\xE9"}, {"T", "B", "2"}}},
  };
  return cases;
}

TEST_F(ProfileStrings, TheFileIsTheOneThatWritesOneByOneLeave) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string expected = OneByOne(c.before, c.keys);
    EXPECT_TRUE(strolla2_test::SameBytes(AllAtOnce(c.before, c.keys), expected));
  }
}

TEST_F(ProfileStrings, AListOfThousandsReadsBackWhole) {
  std::vector<ProfileString> keys;
  for (int i = 0; i < 20000; ++i) keys.push_back({"S", "String" + std::to_string(i), "text " + std::to_string(i)});
  keys.push_back({"S", "MaxStrings", "20000"});
  windir.Write("[S]\nString5=old\n");
  ASSERT_EQ(platform::WritePrivateProfileStrings(keys, "control.ini"), TRUE);
  EXPECT_TRUE(windir.Read().starts_with("[S]\nString5=text 5\nString0=text 0\nString1=text 1\n"));
  char value[32];
  for (int i : {0, 5, 19999}) {
    GetPrivateProfileString("S", ("String" + std::to_string(i)).c_str(), "", value, sizeof value, "control.ini");
    EXPECT_EQ(std::string(value), "text " + std::to_string(i));
  }
  EXPECT_EQ(GetPrivateProfileInt("S", "MaxStrings", 0, "control.ini"), 20000u);
}

TEST_F(ProfileStrings, OneBadNameOrAFailedWriteLeavesTheFileAsItWas) {
  const std::string before = "[S]\nA=1\n";
  windir.Write(before);
  struct stat was {};
  ASSERT_EQ(stat(windir.Path("control.ini").c_str(), &was), 0);
  const std::vector<ProfileString> badName = {{"S", "A", "2"}, {"S", "B=C", "3"}};
  EXPECT_EQ(platform::WritePrivateProfileStrings(badName, "control.ini"), FALSE);
  platform::testing::TestSeams().profileWriteErrno = ENOSPC;
  const std::vector<ProfileString> good = {{"S", "A", "2"}, {"S", "B", "3"}};
  EXPECT_EQ(platform::WritePrivateProfileStrings(good, "control.ini"), FALSE);
  EXPECT_EQ(windir.Read(), before);
  struct stat now {};
  ASSERT_EQ(stat(windir.Path("control.ini").c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, was.st_ino);
}

TEST_F(ProfileStrings, APasswordAmongTheKeysMakesTheFilePrivate) {
  windir.Write("[S]\nA=1\n");
  chmod(windir.Path("control.ini").c_str(), 0644);
  const std::vector<ProfileString> keys = {{"S", "A", "2"}, {"ScreenSaver", "password", "X"}};
  ASSERT_EQ(platform::WritePrivateProfileStrings(keys, "control.ini"), TRUE);
  EXPECT_EQ(windir.Mode(), 0600);
}

}  // namespace
