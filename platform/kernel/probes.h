// What a test reads off the kernel side: how often profile files were parsed.
#pragma once

namespace platform::testing {

// How often a profile file's bytes were parsed since the last reset.
int ProfileParses();

}  // namespace platform::testing
