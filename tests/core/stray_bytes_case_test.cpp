// Changing the case of a text that holds stray bytes (each standing for its
// Windows-1252 character) keeps what the text says: changing the case and
// then reading the text as characters gives what reading it first and then
// changing the case gives.
//
// Left disabled for the text layer's owners: an upper-cased stray byte can
// join the stray byte after it into a UTF-8 sequence, so that "î¸" written as
// two stray bytes upper-cases to "θ". Run it with
// --gtest_also_run_disabled_tests --gtest_filter='StrayBytes.*'.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/unicode.h"

namespace {

TEST(StrayBytes, DISABLED_KeepTheirMeaningThroughACaseChange) {
  const char* texts[] = {
      "\xEE\xB8",      // î ¸: Î is 0xCE, and 0xCE 0xB8 is θ
      "\xEF\xBF\xBD",  // the replacement character, whole: stays as it is
      "a\xE9\xA9z",    // é ©: É is 0xC9, and 0xC9 0xA9 is ɩ
      "\xFF\x80",      // ÿ €: Ÿ is 0x9F, a continuation byte after a stray one
  };
  for (const char* text : texts) {
    EXPECT_EQ(platform::Utf8FromText(platform::UpperText(text)), platform::UpperText(platform::Utf8FromText(text)))
        << text;
  }
}

}  // namespace
