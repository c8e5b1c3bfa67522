// The string helpers (Windows-1252 and UTF-8 text) and wsprintf.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

TEST(AnsiUpper, UpperCasesWindows1252LettersInPlace) {
  char text[] = "az AZ 09 \xE0\xE9\xFE \xF7 \xDF\xB5 \x9A\x9C\x9E\xFF \x8A";
  EXPECT_EQ(AnsiUpper(text), text);
  // ÷ (F7), ß (DF) and µ (B5) have no upper case here; š œ ž ÿ do.
  EXPECT_STREQ(text, "AZ AZ 09 \xC0\xC9\xDE \xF7 \xDF\xB5 \x8A\x8C\x8E\x9F \x8A");
}

TEST(Lstrcmpi, ComparesWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (const Case& c : {Case{"abc", "ABC", 0}, Case{"/S", "/s", 0}, Case{"\xE9t\xE9", "\xC9T\xC9", 0},
                        Case{"\xFF", "\x9F", 0}, Case{"\x9C", "\x8C", 0}, Case{"a", "b", -1}, Case{"B", "a", 1},
                        Case{"ab", "a", 1}, Case{"", "a", -1}, Case{"", "", 0}, Case{"\xF7", "\xD7", 1}}) {
    const int r = lstrcmpi(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_NE(lstrcmp("abc", "ABC"), 0);
  EXPECT_EQ(lstrcmp("abc", "abc"), 0);
  EXPECT_LT(lstrcmp("a", "\xE9"), 0);  // bytes compare unsigned
}

// The program's text is UTF-8: the same rules for Windows-1252's characters
// in it, Unicode's beyond them.
TEST(AnsiUpper, UpperCasesUtf8InPlaceWithoutGrowing) {
  EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
  char text[] = "\xC3\xA9t\xC3\xA9 \xC3\x9F \xD0\xB6\xD0\xB8\xD0\xB2 \xC9\x90";  // été ß жив ɐ
  AnsiUpper(text);
  // ß has no upper case here either; ɐ's (Ɐ) would take a byte more.
  EXPECT_STREQ(text, "\xC3\x89T\xC3\x89 \xC3\x9F \xD0\x96\xD0\x98\xD0\x92 \xC9\x90");
  EXPECT_EQ(lstrcmpi("\xD0\xB6\xD0\xB8\xD0\xB2", "\xD0\x96\xD0\x98\xD0\x92"), 0);
  EXPECT_EQ(lstrcmpi("caf\xC3\xA9", "CAF\xC9"), 0);  // é in UTF-8 and as a stray byte
  EXPECT_LT(lstrcmpi("\xC3\xBF", "\xD0\x96"), 0);    // Windows-1252's characters first
}

TEST(AnsiNext, StepsOverCharactersAsAPersonSeesThem) {
  const char text[] =
      "a\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1"
      "e\xCC\x81";  // a, a flag, e with an accent
  const char* p = text;
  std::vector<std::ptrdiff_t> forward;
  for (int i = 0; i < 4; ++i) forward.push_back((p = AnsiNext(p)) - text);
  EXPECT_EQ(forward, (std::vector<std::ptrdiff_t>{1, 9, 12, 12}));  // it stays at the end
  std::vector<std::ptrdiff_t> back;
  for (int i = 0; i < 4; ++i) back.push_back((p = AnsiPrev(text, p)) - text);
  EXPECT_EQ(back, (std::vector<std::ptrdiff_t>{9, 1, 0, 0}));
}

TEST(Lstr, LengthCopyAndConcatenation) {
  char buffer[32] = "C:\\dir";
  EXPECT_EQ(lstrlen(buffer), 6);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcat(buffer, "\\orvek.hlp"), buffer);
  EXPECT_STREQ(buffer, "C:\\dir\\orvek.hlp");
  EXPECT_EQ(lstrcpy(buffer, "x"), buffer);
  EXPECT_STREQ(buffer, "x");
}

struct FormatCase {
  const char* expected;
  std::function<int(char*)> format;
};

TEST(Wsprintf, TheSubsetTheSaverUses) {
  const FormatCase cases[] = {
      {"String0", [](char* b) { return wsprintf(b, "String%d", 0); }},
      {"-5 17 17", [](char* b) { return wsprintf(b, "%d %i %u", -5, 17, 17u); }},
      // Without 'l' numbers are 16-bit, as they were on the platform.
      {"65535", [](char* b) { return wsprintf(b, "%u", static_cast<std::int16_t>(-1)); }},
      {"-25536", [](char* b) { return wsprintf(b, "%d", 40000); }},
      {"100000 4000000000 -7",
       [](char* b) { return wsprintf(b, "%ld %lu %li", LONG{100000}, DWORD{4000000000u}, LONG{-7}); }},
      {"ff BEEF", [](char* b) { return wsprintf(b, "%x %X", 255, 0xBEEF); }},
      {"[   42][42   ][00042][-0042]", [](char* b) { return wsprintf(b, "[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42); }},
      {"[ab][  ab][ab  ][abc]",
       [](char* b) { return wsprintf(b, "[%.2s][%4.2s][%-4s][%s]", "abc", "abc", "ab", "abc"); }},
      {"x|  y", [](char* b) { return wsprintf(b, "%c|%3c", 'x', 'y'); }},
      {"100%", [](char* b) { return wsprintf(b, "%d%%", 100); }},
      {"%q %", [](char* b) { return wsprintf(b, "%q %"); }},
      {"(null)", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
      {"\xE9t\xE9", [](char* b) { return wsprintf(b, "%s", "\xE9t\xE9"); }},
  };
  for (const FormatCase& c : cases) {
    char buffer[64];
    EXPECT_EQ(c.format(buffer), static_cast<int>(std::string(c.expected).size())) << c.expected;
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST(Wsprintf, WritesAtMost1024Bytes) {
  const std::string big(3000, 'a');
  std::string buffer(4096, '#');
  EXPECT_EQ(wsprintf(buffer.data(), "%s%s", big.c_str(), big.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
  EXPECT_EQ(wsprintf(buffer.data(), "%1022d|cut", 1), 1023);
  EXPECT_EQ(std::string(buffer.c_str()).substr(1020), " 1|");
}

}  // namespace
