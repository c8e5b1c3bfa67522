// What a test reads off the user side to see leaks.
#pragma once

namespace platform::testing {

// Windows that exist now (dialogs and controls included).
int LiveWindows();

}  // namespace platform::testing
