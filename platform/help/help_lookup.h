// Where the help system finds a help file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

// The program's help folders (host paths, with the bytes the file system
// gave), in the order they are looked in: the executable's own directory,
// share/strolla2/help under it (the build tree), beside its bin/ and
// libexec/xscreensaver/ directories, and the folder the build installs into.
std::vector<std::string> HelpFolders();

// The host path of help file `name`, given in the platform's form
// ("C:\dir\orvek.hlp", "control.hlp") or as a host path: a full path
// itself when it names a file, else the file of the same name in a help
// folder; nothing when neither exists. A bare name (or a relative path) is
// never looked for in the current directory. A path is taken first with its
// bytes as they are (as GetModuleFileName gave them), then as the program's
// text, stray Windows-1252 bytes and all.
std::optional<std::string> FindHelpFile(std::string_view name);

}  // namespace platform::help
