// How the chooser reads a typed size.
#include <gtest/gtest.h>

#include "platform/commdlg/chooser_parts.h"

namespace {

// Runs a table of typed sizes through ParseSizeTenths and turns a refusal into -1, so one
// comparison covers both outcomes. "10.5" gives 105 tenths; "999.5" is refused although "999"
// gives 9990.
TEST(SizeText, WholeNumbersAndOneDecimalFromOneTo999Points) {
  struct Case {
    const char* text;
    int tenths;  // -1: refused
  };
  const Case cases[] = {
      {"24", 240}, {" 12 ", 120}, {"10.5", 105}, {"8.", 80},    {"1", 10},  {"999", 9990},
      {"0", -1},   {"0.5", -1},   {"1000", -1},  {"999.5", -1}, {"", -1},   {"twelve", -1},
      {"-3", -1},  {"1e2", -1},   {"10.25", -1}, {"1 2", -1},   {".5", -1},
  };
  for (const Case& c : cases) {
    auto got = platform::commdlg::ParseSizeTenths(c.text);
    EXPECT_EQ(got.value_or(-1), c.tenths) << '"' << c.text << '"';
  }
}

}  // namespace
