// The script commands that work with the program's dialogs: click-id,
// focus-id and dump.
#pragma once

namespace platform {

// Adds them to the headless host's commands (once; later calls do nothing).
void AddDialogCommands();

}  // namespace platform
