// What a test reads off the user side to see leaks (testing.h shows it to
// the tests).
#pragma once

namespace platform::internal {

// Windows that exist now (dialogs and controls included).
int LiveWindows();

}  // namespace platform::internal
