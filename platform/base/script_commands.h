// Commands of a host's input script beyond the host's own: the layers above
// the host add theirs here (the window manager its click-id, focus-id and
// dump), so that the host needs to know nothing of what they work on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The script a command runs in: a command may run further lines of it (a
// click on a control is a "move" and a "click").
class ScriptRunner {
 public:
  // Runs one command line at once (no line number); false with `error`.
  virtual bool RunLine(std::string_view line, std::string& error) = 0;

 protected:
  ~ScriptRunner() = default;
};

// A script command: runs with the rest of its line; false with `error` set
// (one line, without the line number) when the line is wrong or the command
// fails.
using ScriptCommand = std::function<bool(ScriptRunner& script, std::string_view args, std::string& error)>;

// Script words (command, key and button names) are ASCII and compare without
// regard to case: `word` with A to Z made lower case, other bytes as they are
// (the script is UTF-8).
std::string LowerAscii(std::string_view word);

// Adds (or replaces) command `name`; names are matched without regard to case.
void AddScriptCommand(std::string_view name, ScriptCommand command);
// The added command `name`, or null.
const ScriptCommand* FindScriptCommand(std::string_view name);
// Forgets every added command (the layer's reset).
void ResetScriptCommands();

}  // namespace platform
