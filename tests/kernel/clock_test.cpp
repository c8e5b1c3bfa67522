// Time from the host and the C runtime's generator.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "tests/support/fake_clock_host.h"

namespace {

// Checks the tick count and local time against a fake host whose fields the test sets, and checks
// crt::rand through Draw, which collects n values in call order. The generator keeps its state
// between calls, so the Rand tests begin by setting it, with ResetLayer or srand.
TEST(Clock, ReadsTheHostsClock) {
  strolla2_test::ScopedFakeClockHost host;
  host->ticks = 123456;
  host->time = {23, 59};
  EXPECT_EQ(GetTickCount(), 123456u);
  const crt::TimeOfDay now = crt::LocalTimeOfDay();
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 59);
  host->ticks = 0xFFFFFFFFu;
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
}

std::vector<int> Draw(int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(crt::rand());
  return values;
}

TEST(Rand, TheClassicSequenceFromSeedOne) {
  platform::testing::ResetLayer();
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  EXPECT_EQ(Draw(8), expected);
  crt::srand(1);
  EXPECT_EQ(Draw(8), expected);
  // Three more draws move the generator on, so the last comparison passes only if ResetLayer puts
  // back the state of seed 1.
  Draw(3);
  platform::testing::ResetLayer();
  EXPECT_EQ(Draw(8), expected);
}

TEST(Rand, SameSeedSameValuesAllInRange) {
  crt::srand(20261220);
  const std::vector<int> first = Draw(2000);
  crt::srand(20261220);
  EXPECT_EQ(Draw(2000), first);
  for (int v : first) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
  crt::srand(7);
  EXPECT_NE(Draw(2000), first);
}

}  // namespace
