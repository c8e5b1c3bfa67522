// The program's text beyond Windows-1252: stray bytes, case, order and the
// characters a person sees.
#include "platform/base/unicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/cp1252.h"

namespace {

using platform::CharacterCount;
using platform::CollateText;
using platform::CompareNoCase;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(Unicode, StrayBytesAreTheirWindows1252Characters) {
  struct Case {
    const char* text;
    const char* utf8;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},          // UTF-8 stays
      {"caf\xE9", "caf\xC3\xA9"},              // a Windows-1252 byte
      {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},  // € and Ÿ
      {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},    // a sequence cut short: two characters
      {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8FromText(c.text), c.utf8) << c.text;
  EXPECT_EQ(platform::Cp1252FromText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(platform::Cp1252FromText("\xD0\x96"), std::nullopt);  // Ж has no byte
}

TEST(Unicode, CaseKeepsWindows1252RulesAndFollowsUnicodeBeyond) {
  struct Case {
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"abc xyz", "ABC XYZ"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},                    // été
      {"\xC3\x9F \xC2\xB5 \xC3\xBF", "\xC3\x9F \xC2\xB5 \xC5\xB8"},  // ß and µ stay, ÿ becomes Ÿ, as in 8 bits
      {"\xE9t\xE9", "\xC9T\xC9"},                                    // stray bytes keep their 8-bit form
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},                      // привет
      {"\xCF\x83\xCF\x82", "\xCE\xA3\xCE\xA3"},                                  // σς
      {"\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "\xC5\xBB\xC3\x93\xC5\x81\xC4\x86"},  // żółć
      {"\xE4\xBD\xA0\xE5\xA5\xBD 1", "\xE4\xBD\xA0\xE5\xA5\xBD 1"},              // no case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::UpperText(c.text), c.upper) << c.text;
    EXPECT_EQ(CompareNoCase(c.text, c.upper), 0) << c.text;
  }
  // In place a character whose upper case is longer stays: ɐ (2 bytes), Ɐ (3).
  EXPECT_EQ(platform::UpperText("\xC9\x90", true), "\xC9\x90");
  EXPECT_EQ(platform::UpperText("\xC9\x90"), "\xE2\xB1\xAF");
}

TEST(Unicode, NoCaseOrderOfWindows1252TextIsTheEightBitOrder) {
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      const std::string ca(1, static_cast<char>(a));
      const std::string cb(1, static_cast<char>(b));
      ASSERT_EQ(Sign(CompareNoCase(platform::Utf8FromCp1252(ca), platform::Utf8FromCp1252(cb))),
                Sign(platform::CompareUpperCp1252(ca, cb)))
          << a << " " << b;
    }
  }
}

// The list's order: within Windows-1252 the 8-bit one, also where the
// collator decides (a character beyond it in both texts, after the place
// where they differ).
TEST(Unicode, CollationKeepsTheEightBitOrderWithinWindows1252) {
  std::mt19937 random(7);
  const std::string beyond = "\xC5\x81";  // Ł
  for (int i = 0; i < 3000; ++i) {
    std::string a(1 + random() % 6, ' ');
    std::string b(1 + random() % 6, ' ');
    for (char& c : a) c = static_cast<char>(1 + random() % 255);
    for (char& c : b) c = static_cast<char>(1 + random() % 255);
    const std::string ua = platform::UpperCp1252(a);
    const std::string ub = platform::UpperCp1252(b);
    if (ua.starts_with(ub) || ub.starts_with(ua)) continue;
    const int expected = Sign(platform::CompareUpperCp1252(a, b));
    const std::string wa = platform::Utf8FromCp1252(a);
    const std::string wb = platform::Utf8FromCp1252(b);
    ASSERT_EQ(Sign(CollateText(wa, wb)), expected) << wa << " | " << wb;
    ASSERT_EQ(Sign(CollateText(wa + beyond, wb + beyond)), expected) << wa << " | " << wb;
  }
}

TEST(Unicode, CollationBeyondWindows1252PutsLettersBesideTheirBaseWithoutCase) {
  // Each text sorts before the next.
  const std::vector<std::string> ordered = {
      "abc",
      "\xC4\x99"
      "a",  // ęa: beside e...
      "\xC4\x98"
      "b",  // Ęb: ...whatever its case
      "fa",
      "la",
      "\xC5\x82"
      "b",  // łb after l
      "ma",
      "zz",
      "\xC3\x89mile",                              // É of Windows-1252 keeps its 8-bit place after z
      "\xCE\xB1\xCE\xB2",                          // αβ
      "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81",  // Борис
      "\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB0",          // вера
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_LT(CollateText(ordered[i], ordered[i + 1]), 0) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_GT(CollateText(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " > " << ordered[i];
  }
  EXPECT_EQ(CollateText("\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6"), 0);  // ЁЖ, ёж
}

TEST(Unicode, CharactersAreWhatAPersonSees) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t count;
  };
  const Case cases[] = {
      {"ascii", "abc", 3},
      {"crlf", "a\r\nb", 3},
      {"combining accent",
       "e\xCC\x81"
       "a",
       2},
      {"family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
      {"flag", "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1", 1},
      {"two flags", "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6", 2},
      {"hangul syllables", "\xED\x95\x9C\xEA\xB8\x80", 2},
      {"hangul jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 1},
      {"stray bytes", "\xE9\x80", 2},
      {"cyrillic", "\xD0\x96\xD0\xB6", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterCount(c.text), c.count) << c.name;
    // Walking forward and back meets the same boundaries.
    std::vector<std::size_t> forward{0};
    while (forward.back() < c.text.size()) forward.push_back(platform::NextCharacter(c.text, forward.back()));
    std::vector<std::size_t> back{c.text.size()};
    while (back.back() > 0) back.push_back(platform::PreviousCharacter(c.text, back.back()));
    EXPECT_EQ(std::vector<std::size_t>(back.rbegin(), back.rend()), forward) << c.name;
    EXPECT_EQ(platform::CharacterPrefix(c.text, c.count), c.text.size()) << c.name;
  }
  const std::string flags = "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6";
  EXPECT_EQ(platform::CharacterPrefix(flags, 1), 8u);
  // A cut inside a character goes back to its start.
  EXPECT_EQ(platform::FitCharacters(flags, 12).size(), 8u);
  EXPECT_EQ(platform::FitCharacters("\xD0\x96\xD0\xB6", 3), "\xD0\x96");
}

TEST(Unicode, ComposingMakesOneCharacterOfLetterAndAccent) {
  EXPECT_EQ(platform::ComposedText("e\xCC\x81t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(platform::ComposedText("\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"), "\xED\x95\x9C");
}

}  // namespace
