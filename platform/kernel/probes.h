// What a test reads off the kernel side: how often profile files were parsed
// (testing.h shows it to the tests).
#pragma once

namespace platform::internal {

// How often a profile file's bytes were parsed since the last reset.
int ProfileParses();

}  // namespace platform::internal
