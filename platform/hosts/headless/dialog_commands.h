// The script commands that work with the program's dialogs: click-id,
// focus-id, scroll-id and dump.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The visible control whose id `args` names in the active window; false
// with `error` when there is none.
bool ControlOfActive(std::string_view args, HWND& control, std::string& error);
// Adds scroll-id (scroll_commands.cpp).
void AddScrollCommands();

// Adds them to the headless host's commands (once; later calls do nothing).
void AddDialogCommands();

}  // namespace platform
