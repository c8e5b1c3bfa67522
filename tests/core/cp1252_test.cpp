/*
 * Checks the conversions between Windows-1252, Unicode and UTF-8, and the case rules of the
 * single-byte text. All 256 bytes must survive the trip out and back, while the other direction
 * loses characters that have no byte and marks them with a question mark. Malformed UTF-8 goes
 * through the same conversion, so its tests pin both the verdict and the text that is left.
 */
#include "platform/base/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string AllBytes() {
  std::string s;
  // The counter is an int because a std::uint8_t never reaches 256 and the loop would not end. The
  // string starts with a NUL, so it must be handled by length.
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Cp1252, EveryByteRoundTripsThroughUnicodeAndUtf8) {
  const std::string bytes = AllBytes();
  const std::string utf8 = platform::Utf8FromCp1252(bytes);
  EXPECT_TRUE(platform::IsValidUtf8(utf8));
  EXPECT_EQ(platform::Cp1252FromUtf8(utf8), bytes);
  for (int b = 0; b < 256; ++b) {
    const char32_t c = platform::UnicodeFromCp1252(static_cast<std::uint8_t>(b));
    ASSERT_EQ(platform::Cp1252FromUnicode(c), static_cast<std::uint8_t>(b)) << b;
  }
}

TEST(Cp1252, KnownCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
    std::string utf8;
  };
  const Case cases[] = {
      {'A', U'A', "A"},
      {0x80, 0x20AC, "\xE2\x82\xAC"},  // euro sign
      {0x85, 0x2026, "\xE2\x80\xA6"},  // ellipsis
      {0x9F, 0x0178, "\xC5\xB8"},      // Y with diaeresis
      {0x81, 0x0081, "\xC2\x81"},      // one of the holes passes through
      {0xA0, 0x00A0, "\xC2\xA0"},
      {0xE9, 0x00E9, "\xC3\xA9"},
      {0xFF, 0x00FF, "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    // int{} makes a failure print the number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(platform::UnicodeFromCp1252(c.byte), c.unicode) << int{c.byte};
    EXPECT_EQ(platform::Utf8FromCp1252(std::string(1, static_cast<char>(c.byte))), c.utf8) << int{c.byte};
  }
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks) {
  EXPECT_EQ(platform::Cp1252FromUnicode(0x0100), std::nullopt);
  EXPECT_EQ(platform::Cp1252FromUnicode(0x1F600), std::nullopt);
  // One question mark per character, not per byte: U+0100 takes two bytes here and U+1F600 four.
  EXPECT_EQ(platform::Cp1252FromUtf8("a\xC4\x80"
                                     "b\xF0\x9F\x98\x80"
                                     "c"),
            "a?b?c");
}

TEST(Cp1252, InvalidUtf8IsRejectedAndLosesNoGoodCharacter) {
  struct Case {
    std::string input;
    std::string cp1252;
  };
  const Case cases[] = {
      {"a\x80z", "a?z"},                      // a lone continuation byte
      {"a\xC0\x80z", "a??z"},                 // overlong NUL
      {"a\xE0\x80\x80z", "a???z"},            // overlong three-byte form
      {"a\xED\xA0\x80z", "a???z"},            // a UTF-16 surrogate
      {"a\xF4\x90\x80\x80z", "a????z"},       // beyond U+10FFFF
      {"a\xE2\x82z", "a??z"},                 // cut short before another character
      {"a\xE2\x82", "a??"},                   // cut short at the end
      {"a\xF8\x88\x80\x80\x80z", "a?????z"},  // five-byte forms do not exist
      {"\xFF\xFE", "??"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::IsValidUtf8(c.input)) << c.cp1252;
    // Each rejected byte gives its own question mark and good text after it survives: E2 82 z
    // gives two marks and then the z.
    EXPECT_EQ(platform::Cp1252FromUtf8(c.input), c.cp1252);
  }
  EXPECT_TRUE(platform::IsValidUtf8(""));
  EXPECT_TRUE(platform::IsValidUtf8("plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
}

TEST(Cp1252, CaseFollowsTheAnsiRulesAccentsIncluded) {
  EXPECT_EQ(platform::UpperCp1252('z'), 'Z');
  EXPECT_EQ(platform::UpperCp1252('\xE9'), '\xC9');  // é, É
  EXPECT_EQ(platform::LowerCp1252('\xC9'), '\xE9');
  EXPECT_EQ(platform::UpperCp1252("\xE9lan"), "\xC9LAN");
  // The signs 0xF7 and 0xD7 lie 0x20 apart like a letter pair but are no letters, so both stay.
  // The pairs 0x9A/0x8A and 0xFF/0x9F have other distances, so one fixed offset cannot serve.
  EXPECT_EQ(platform::UpperCp1252('\xF7'), '\xF7');
  EXPECT_EQ(platform::UpperCp1252('\x9A'), '\x8A');
  EXPECT_EQ(platform::LowerCp1252('\xD7'), '\xD7');
  EXPECT_EQ(platform::LowerCp1252('\x9F'), '\xFF');
  EXPECT_EQ(platform::CompareUpperCp1252("abc", "ABC"), 0);
  EXPECT_LT(platform::CompareUpperCp1252("ab", "abc"), 0);
  EXPECT_GT(platform::CompareUpperCp1252("b", "A"), 0);
}

}  // namespace
