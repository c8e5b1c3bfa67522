#include "platform/hosts/common/tick_code.h"

#include <cstddef>

// The first and the last of the tick's functions in the order the build
// gives the linker (CMakeLists.txt): they only mark where that code begins
// and ends.
extern "C" __attribute__((noinline, used)) void Strolla2TickCodeBegin() { asm volatile(""); }
extern "C" __attribute__((noinline, used)) void Strolla2TickCodeEnd() { asm volatile(""); }

namespace platform::hosts {

namespace {

constexpr std::ptrdiff_t kLineBytes = 64;
// Far more than the tick's code (some 40 KiB): markers that lie further
// apart were not placed by the ordering.
constexpr std::ptrdiff_t kMostBytes = 256 * 1024;

}  // namespace

void WarmTickCode() {
  const auto* begin = reinterpret_cast<const volatile unsigned char*>(&Strolla2TickCodeBegin);
  const auto* end = reinterpret_cast<const volatile unsigned char*>(&Strolla2TickCodeEnd);
  if (end <= begin || end - begin > kMostBytes) return;
  // Loads, not prefetches: a prefetch that misses the TLB may be dropped,
  // and every page here misses it after a sleep.
  unsigned sum = 0;
  for (const volatile unsigned char* p = begin; p < end; p += kLineBytes) sum += *p;
  static_cast<void>(sum);
}

}  // namespace platform::hosts
