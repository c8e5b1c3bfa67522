// Time from the host's clock, and the C runtime's random generator.
#include "platform/base/host.h"
#include "platform/base/reset.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"

namespace {
// The classic generator of the C runtime: its sequence for a seed is what a
// program of the platform saw, and 1 is the seed before any srand.
constexpr std::uint32_t kInitialSeed = 1;
std::uint32_t g_randState = kInitialSeed;
}  // namespace

DWORD GetTickCount() { return platform::CurrentHost().TickCount(); }

namespace crt {

int rand() {
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void srand(unsigned int seed) { g_randState = seed; }

TimeOfDay LocalTimeOfDay() {
  const platform::TimeOfDay now = platform::CurrentHost().LocalTime();
  return TimeOfDay{now.hour, now.minute};
}

}  // namespace crt

namespace platform::internal {
void ResetKernel() {
  g_randState = kInitialSeed;
  ResetProfiles();
  ResetLibraries();
}
}  // namespace platform::internal
