// The window manager's commands for a host's script (platform/base/script_commands.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/script_commands.h"
#include "platform/base/types.h"

namespace platform::user {

// click-id, focus-id, scroll-id and dump, added to the script-command table.
void AddWindowScriptCommands();

// The visible control whose id `text` names in the active window; false
// with `error` when there is none.
bool ControlOfActive(std::string_view text, HWND& control, std::string& error);
// scroll-id ID PART: a scroll bar used with the pointer (scroll_script_command.cpp).
bool ScrollId(ScriptRunner& script, std::string_view args, std::string& error);

}  // namespace platform::user
