// The saver's heap on a large page. A tick wakes to caches and address
// translations that other programs have filled in its 50 ms of sleep, and
// every 4 KiB page that its data lies on costs a walk of the page tables;
// the heap's share of a tick is some thirty pages. From the call on, the heap
// grows into a range that starts at a 2 MiB boundary and that the kernel is
// asked to back with large pages, so that what the saver allocates after it
// (its windows, DCs, queues, the display's connection and buffers) lies on
// one: one translation for all of it.
#pragma once

#include <cstdint>

namespace platform::hosts {

// Asks for it, as early as the program can (what was allocated before stays
// where it is). The blocks below the boundary are kept, never used: address
// space, not memory, but for a page of each. Only with the C library's own
// allocator, and only a hint: where the kernel has no large pages, nothing
// changes but that. Returns the boundary, or 0 where it did nothing; asks
// once, and a second call returns what the first did.
std::uintptr_t HeapOnLargePages();

}  // namespace platform::hosts
