// The saver's heap on a large page. A tick wakes to caches and address
// translations that other programs have filled in its 50 ms of sleep, and
// every 4 KiB page that its data lies on costs a walk of the page tables;
// the heap's share of a tick is some thirty pages. From the first call on,
// the heap grows into a range that starts at a 2 MiB boundary; the second
// has the kernel put that range on a large page, so that what the saver
// allocated in between (its windows, DCs, queues, the display's connection
// and buffers) lies on one: one translation for all of it.
#pragma once

#include <cstdint>

namespace platform::hosts {

// Begins it, as early as the program can (what was allocated before stays
// where it is): from now on the heap grows from the boundary, in small pages
// for a start. The blocks below the boundary are kept, never used: address
// space, not memory, but for a page of each. Only with the C library's own
// allocator. Returns the boundary, or 0 where it did nothing; a second call
// returns what the first did.
std::uintptr_t HeapOnLargePages();

// Finishes it, at a moment when a few milliseconds' wait costs nothing that
// anyone sees (the saver's screen up, its first tick due): the kernel copies
// the range past the boundary onto one large page, and gives the heap large
// pages from there as it grows. At the start the same would cost the first
// picture up to tens of milliseconds, as the kernel first has to find and
// fill a large page. Only a hint: where the kernel has no large pages,
// nothing changes but that. True when the kernel did it; asks once, and
// nothing without HeapOnLargePages first.
bool HeapToLargePage();

}  // namespace platform::hosts
