// Changing the case of a text that holds stray bytes (each standing for its
// Windows-1252 character) keeps what the text says: an upper-cased stray byte
// must not join its neighbour into a UTF-8 sequence of another character.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/unicode.h"

namespace {

struct Case {
  const char* text;
  const char* sameSizeUpper;  // what the in-place change gives
};

TEST(StrayBytes, KeepTheirMeaningThroughACaseChange) {
  const Case cases[] = {
      {"\xEE\xB8", "\xEE\xB8"},            // î ¸: Î is 0xCE, and 0xCE 0xB8 is θ; kept as it is in place
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},    // the replacement character, whole: stays as it is
      {"a\xE9\xA9z", "A\xE9\xA9Z"},        // é ©: É is 0xC9, and 0xC9 0xA9 is ɩ
      {"\xFF\x80", "\x9F\x80"},            // ÿ €: Ÿ is 0x9F, a continuation byte after a stray one: stays stray
      {"\xC3\xFF", "\xC3\xFF"},            // Ã ÿ: 0xC3 0x9F would be ß
      {"\xE9\xB8 \xE9", "\xE9\xB8 \xC9"},  // only the run that would join is kept
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const std::string upper = platform::UpperText(platform::Utf8FromText(text));
    EXPECT_EQ(platform::Utf8FromText(platform::UpperText(text)), upper) << text;
    const std::string inPlace = platform::UpperText(text, true);
    EXPECT_EQ(inPlace, c.sameSizeUpper) << text;
  }
  // Lower case, the other way: Ÿ (0x9F) lower-cases to ÿ (0xFF), which never joins.
  EXPECT_EQ(platform::LowerText("\xC3\x9F\x9F"), "\xC3\x9F\xFF");
  EXPECT_EQ(platform::Utf8FromText(platform::LowerText("\xCE\xC0\xB8")),
            platform::LowerText(platform::Utf8FromText("\xCE\xC0\xB8")));
}

}  // namespace
