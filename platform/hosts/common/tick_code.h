// The code that runs at every tick of the saver lies side by side in the
// program (cmake/tick_functions.txt, given to the linker as an order of
// sections), between two markers. A tick wakes to caches that other programs
// have filled in its 50 ms of sleep, and would fetch that code line by line
// as it runs, each fetch waiting for the one before; reading it all first
// asks for the lines together.
#pragma once

namespace platform::hosts {

// Reads every cache line of the tick's code, when the program has it side by
// side (where the build had no ordering of sections, the markers lie
// together and this reads next to nothing). A hint: nothing changes.
void WarmTickCode();

}  // namespace platform::hosts
