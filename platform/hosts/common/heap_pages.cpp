#include "platform/hosts/common/heap_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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

// The heap's end: the program break.
std::uintptr_t HeapEnd() {
  void* end = sbrk(0);
  if (end == reinterpret_cast<void*>(-1)) return 0;
  return reinterpret_cast<std::uintptr_t>(end) & ~std::uintptr_t{4095};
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
  if (at + 4096 < next || at > next) return 0;  // not the heap's top after all
  return next;
#else
  return 0;
#endif
}

// Where HeapOnLargePages put the boundary; 0 before it, or where it did nothing.
std::uintptr_t g_boundary = 0;

// What HeapToLargePage does, once.
bool Move(std::uintptr_t next) {
  // From the boundary to the heap's end: large pages as it grows, and the
  // first range, in small pages so far, copied onto one now.
  const std::uintptr_t end = HeapEnd();
  if (end < next + kLarge || madvise(reinterpret_cast<void*>(next), end - next, MADV_HUGEPAGE) != 0) return false;
  return madvise(reinterpret_cast<void*>(next), kLarge, MADV_COLLAPSE) == 0;
}

}  // namespace

std::uintptr_t HeapOnLargePages() {
  static const std::uintptr_t boundary = g_boundary = Ask();
  return boundary;
}

bool HeapToLargePage() {
  if (g_boundary == 0) return false;
  static const bool moved = Move(g_boundary);
  return moved;
}

}  // namespace platform::hosts
