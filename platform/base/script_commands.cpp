/*
 * Keeps the added script commands in one process-wide map. Names are lowered both on adding and on
 * finding, so "Dump" and "dump" are one entry.
 */
#include "platform/base/script_commands.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, ScriptCommand>& Added() {
  static std::map<std::string, ScriptCommand> commands;
  return commands;
}

}  // namespace

std::string LowerAscii(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void AddScriptCommand(std::string_view name, ScriptCommand command) { Added()[LowerAscii(name)] = std::move(command); }

// The pointer leads into the map, so ResetScriptCommands() leaves it dangling.
const ScriptCommand* FindScriptCommand(std::string_view name) {
  auto it = Added().find(LowerAscii(name));
  return it != Added().end() ? &it->second : nullptr;
}

void ResetScriptCommands() { Added().clear(); }

}  // namespace platform
