#include "platform/hosts/common/heap_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1
#endif

namespace platform::hosts {

namespace {

constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
// Under the allocator's limit for blocks of their own mappings (128 KiB), so
// that the fillers come from the heap's top, one after the other.
constexpr std::uintptr_t kFiller = 120 << 10;
// More than any heap's start leaves below its first boundary.
constexpr int kMostFillers = 2 * static_cast<int>(kLarge / kFiller);

// Kept where a leak checker sees them.
void* g_fillers[kMostFillers + 1];

std::uintptr_t AlignUp(std::uintptr_t at) { return (at + kLarge - 1) & ~(kLarge - 1); }

// The end of the heap's mapping that holds `at`, or 0.
std::uintptr_t HeapEnd(std::uintptr_t at) {
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return 0;
  char line[512];
  std::uintptr_t end = 0;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long lo = 0;
    unsigned long hi = 0;
    if (std::strstr(line, "[heap]") != nullptr && std::sscanf(line, "%lx-%lx", &lo, &hi) == 2 && lo <= at && at < hi) {
      end = hi;
    }
  }
  std::fclose(maps);
  return end;
}

// What HeapOnLargePages does, once.
std::uintptr_t Ask() {
#ifdef __GLIBC__
  // The heap grows by 4 MiB at a time from now on, so that a whole 2 MiB
  // range past the boundary is in it at once.
  if (mallopt(M_TOP_PAD, static_cast<int>(2 * kLarge)) != 1) return 0;
  // A filler from the top tells where the top is; more fill the rest below
  // the boundary.
  void* first = std::malloc(kFiller);
  if (first == nullptr) return 0;
  g_fillers[0] = first;
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) + kFiller;
  const std::uintptr_t next = AlignUp(at + 4096);
  for (int i = 1; i <= kMostFillers && at + 4096 < next; ++i) {
    const std::uintptr_t size = std::min(next - at - 64, kFiller);
    void* filler = std::malloc(size);
    if (filler == nullptr) return 0;
    g_fillers[i] = filler;
    at = reinterpret_cast<std::uintptr_t>(filler) + size;
  }
  if (at + 4096 < next || at > next + 4096) return 0;  // not the heap's top after all
  const std::uintptr_t end = HeapEnd(next);
  if (end < next + kLarge || madvise(reinterpret_cast<void*>(next), end - next, MADV_HUGEPAGE) != 0) return 0;
  // The first range has a page in it already (the top's header): as one
  // large page now, not when the kernel gets round to it.
  madvise(reinterpret_cast<void*>(next), kLarge, MADV_COLLAPSE);
  return next;
#else
  return 0;
#endif
}

}  // namespace

std::uintptr_t HeapOnLargePages() {
  static const std::uintptr_t boundary = Ask();
  return boundary;
}

}  // namespace platform::hosts
