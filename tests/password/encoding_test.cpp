// The password encoding: its steps, its properties, and the stored form.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "password/encoding.h"
#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Encoded(std::string text) {
  text.resize(text.size() + 1);  // room for the terminator, kept by the encoding
  EncodePassword(text.data());
  text.pop_back();
  return text;
}

TEST(PasswordBytes, TheAcceptedSetHas189Values) {
  int accepted = 0;
  for (int b = 0; b < 256; ++b) accepted += IsAcceptedPasswordByte(static_cast<BYTE>(b)) ? 1 : 0;
  EXPECT_EQ(accepted, 189);
  for (int b : {0x21, 0x3C, 0x3E, 0x5C, 0x7E, 0x91, 0x92, 0xA0, 0xFF}) EXPECT_TRUE(IsAcceptedPasswordByte(b)) << b;
  for (int b : {0x00, 0x20, 0x3D, 0x5B, 0x5D, 0x7F, 0x90, 0x93, 0x9F}) EXPECT_FALSE(IsAcceptedPasswordByte(b)) << b;
}

TEST(MixByte, ReplacesTheCellOnlyWithAnAcceptedByte) {
  BYTE cell = 'A';
  EXPECT_EQ(MixByte(cell, 0x01), 1);
  EXPECT_EQ(cell, '@');
  EXPECT_EQ(MixByte(cell, 0x7D), 0);  // '@' ^ 0x7D is '=': refused
  EXPECT_EQ(cell, '@');
  EXPECT_EQ(MixByte(cell, 0x40), 0);  // would be 0
  EXPECT_EQ(cell, '@');
  EXPECT_EQ(MixByte(cell, 0x0100 | 0x01), 1);  // only the low 8 bits take part
  EXPECT_EQ(cell, 'A');
  EXPECT_EQ(MixByte(cell, 0), 1);  // an accepted byte mixed with 0 stays and counts
  EXPECT_EQ(cell, 'A');
}

TEST(EncodePassword, WorkedExamples) {
  EXPECT_EQ(Encoded(""), "");
  // One pass: 'A' ^ 1 = '@', then ^ PasswordMixByte.
  EXPECT_EQ(Encoded("A"), std::string(1, static_cast<char>('@' ^ PasswordMixByte)));
  EXPECT_EQ(Encoded("a"), Encoded("A"));
  // Two passes over "AB" (n = 2, PasswordMixByte 0xB3):
  //   pass 1, j=0: 'A'^2 = 0x43, ^0xB3 = 0xF0
  //           j=1: 'B'^2 = 0x40, ^1 = 0x41, ^0xF0 = 0xB1
  //   pass 2, j=1: 0xB1^2 = 0xB3, ^0xB3 would be 0: refused, stays 0xB3
  //           j=0: 0xF0^2 = 0xF2, ^0 = 0xF2, ^0xB3 = 0x41
  static_assert(PasswordMixByte == 0xB3);
  EXPECT_EQ(Encoded("AB"), "\x41\xB3");
}

// Passwords as an edit field gives them: 0 to 20 printable characters.
std::vector<std::string> SomePasswords() {
  std::vector<std::string> passwords = {"",
                                        " ",
                                        "=",
                                        "[]",
                                        "secret",
                                        "Pass Word",
                                        "\xE9t\xE9 \xFF\x9A",
                                        std::string(20, 'z'),
                                        std::string(20, ' '),
                                        "12345678901234567890"};
  std::mt19937 random(2024);
  for (int i = 0; i < 500; ++i) {
    std::string p(random() % 21, ' ');
    for (char& c : p) c = static_cast<char>(0x20 + random() % (256 - 0x20));
    passwords.push_back(p);
  }
  return passwords;
}

TEST(EncodePassword, KeepsLengthWritesNoZeroAndOnlyAcceptedBytes) {
  for (const std::string& typed : SomePasswords()) {
    std::string upper = typed;
    AnsiUpper(upper.data());
    const std::string encoded = Encoded(typed);
    ASSERT_EQ(encoded.size(), typed.size()) << typed;
    for (std::size_t j = 0; j < encoded.size(); ++j) {
      const auto b = static_cast<BYTE>(encoded[j]);
      ASSERT_NE(b, 0);
      // A byte no step could replace keeps its upper-cased typed value.
      ASSERT_TRUE(IsAcceptedPasswordByte(b) || encoded[j] == upper[j]) << typed << " at " << j;
    }
    EXPECT_EQ(Encoded(typed), encoded);  // deterministic
  }
}

TEST(EncodePassword, EveryCharacterCounts) {
  const std::string base = "abcdefghijklmnopqrst";
  const std::string encoded = Encoded(base);
  for (std::size_t j = 0; j < base.size(); ++j) {
    std::string changed = base;
    changed[j] = 'x';
    EXPECT_NE(Encoded(changed), encoded) << j;
  }
  EXPECT_NE(Encoded(base.substr(0, 19)), encoded.substr(0, 19));
}

TEST(PasswordMatches, TheCaseOfTypingNeverMatters) {
  const std::string stored = Encoded("Sesame \xE9t\xE9");
  for (const char* typed : {"sesame \xE9t\xE9", "SESAME \xC9T\xC9", "SeSaMe \xE9T\xC9"}) {
    EXPECT_TRUE(PasswordMatches(typed, stored.c_str())) << typed;
  }
  std::string lowerStored = stored;
  for (char& c : lowerStored) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(PasswordMatches("sesame \xE9t\xE9", lowerStored.c_str()));  // compared without case
  EXPECT_FALSE(PasswordMatches("sesame", stored.c_str()));
  EXPECT_FALSE(PasswordMatches("sesame \xE9t\xE9!", stored.c_str()));
}

TEST(PasswordMatches, AnEmptyStoredValueIsMatchedOnlyByAnEmptyText) {
  EXPECT_TRUE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches(" ", ""));
  EXPECT_FALSE(PasswordMatches("a", ""));
  EXPECT_FALSE(PasswordMatches("", Encoded("a").c_str()));
}

TEST(PasswordMatches, OnlyTwentyCharactersArrive) {
  const std::string twenty = "abcdefghijklmnopqrst";
  const std::string stored = Encoded(twenty);
  EXPECT_TRUE(PasswordMatches((twenty + "uvw").c_str(), stored.c_str()));
}

TEST(StoredPassword, EveryEncodingSurvivesTheSettingsFile) {
  platform::testing::ResetLayer();
  strolla2_test::TempWindir windir;
  for (const std::string& bytes : SomePasswords()) {
    // The fields and the file hand the program UTF-8; the stored form is the
    // 8-bit encoding with each byte as its Windows-1252 character, as ever.
    const std::string typed = platform::Utf8FromCp1252(bytes);
    const std::string encoded = EncodedPassword(typed);
    ASSERT_EQ(encoded, platform::Utf8FromCp1252(Encoded(bytes))) << typed;
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Password", encoded.c_str(), "control.ini"), TRUE);
    char stored[kPasswordBufferSize];
    GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "control.ini");
    ASSERT_EQ(std::string(stored), encoded) << typed;
    EXPECT_TRUE(PasswordMatches(typed.c_str(), stored)) << typed;
  }
  // An empty new password stays as a key with nothing after "=".
  WritePrivateProfileString("ScreenSaver", "Password", Encoded("").c_str(), "control.ini");
  EXPECT_EQ(windir.Read(), "[ScreenSaver]\nPassword=\n");
}

}  // namespace

namespace {

// Beyond Windows-1252 the stored form scrambles the UTF-8 bytes of the
// upper case; every spelling in any case gives the same form.
TEST(EncodedPassword, BeyondWindows1252AnyCaseGivesTheSameForm) {
  struct Case {
    const char* name;
    std::vector<std::string> spellings;
  };
  const Case cases[] = {
      {"cyrillic",
       {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", "\xD0\x9F\xD0\x90\xD0\xA0\xD0\x9E\xD0\x9B\xD0\xAC",
        "\xD0\x9F\xD0\xB0\xD0\xA0\xD0\xBE\xD0\x9B\xD1\x8C"}},
      {"greek final sigma", {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3"}},
      {"polish", {"\xC5\xBC\xC3\xB3\xC5\x82w", "\xC5\xBB\xC3\x93\xC5\x81W"}},
      // é as e and an accent is é: Windows-1252's form, as ever.
      {"composed", {"caf\xC3\xA9", "CAFE\xCC\x81", "caf\xE9"}},
      // A capital Windows-1252 lacks meets its small letter there: Ƒ and ƒ.
      {"f with hook", {"\xC6\x92x", "\xC6\x91X", "\x83x"}},
      // ǰ has no capital of its own: J and a caron.
      {"j caron", {"\xC7\xB0\xD0\x96", "J\xCC\x8C\xD0\x96", "j\xCC\x8C\xD0\xB6"}},
  };
  for (const Case& c : cases) {
    const std::string form = EncodedPassword(c.spellings.front());
    ASSERT_FALSE(form.empty()) << c.name;
    for (const std::string& typed : c.spellings) {
      EXPECT_EQ(EncodedPassword(typed), form) << c.name << ": " << typed;
      EXPECT_TRUE(PasswordMatches(typed.c_str(), form.c_str())) << c.name << ": " << typed;
    }
    // The form is one Windows-1252 character for each scrambled byte: it
    // stands in either kind of file, and no byte is the one typed.
    const std::optional<std::string> bytes = platform::Cp1252FromText(form);
    ASSERT_TRUE(bytes.has_value()) << c.name;
    EXPECT_EQ(bytes->find('\0'), std::string::npos) << c.name;
    EXPECT_EQ(form.find(c.spellings.front()), std::string::npos) << c.name;
  }
  EXPECT_EQ(EncodedPassword("caf\xC3\xA9"), platform::Utf8FromCp1252(Encoded("caf\xE9")));
  EXPECT_FALSE(PasswordMatches("\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB",
                               EncodedPassword("\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C").c_str()));
}

TEST(EncodedPassword, TwentyCharactersOfAnyScriptCountAndSurviveTheFile) {
  platform::testing::ResetLayer();
  strolla2_test::TempWindir windir;
  std::string family;  // twenty of a ZWJ family, 25 bytes each
  for (int i = 0; i < 20; ++i) family += "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  const std::string typed = family + "\xD0\x96";  // the 21st does not count
  const std::string form = EncodedPassword(typed);
  EXPECT_EQ(form, EncodedPassword(family));
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Password", form.c_str(), "control.ini"), TRUE);
  char stored[kPasswordBufferSize];
  GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "control.ini");
  EXPECT_EQ(std::string(stored), form);
  EXPECT_TRUE(PasswordMatches(typed.c_str(), stored));
}

}  // namespace
