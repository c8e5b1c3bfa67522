// Where the help system finds a help file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

// The program's help folders (host paths), in the order they are looked in:
// share/strolla2/help under the executable's directory (the build tree),
// beside its bin/ and libexec/xscreensaver/ directories, and the folder the
// build installs into.
std::vector<std::string> HelpFolders();

// The host path of help file `name`, given in the platform's form
// ("C:\dir\orvek.hlp", "control.hlp", Windows-1252) or as a host path: the
// path itself when it names a file, else the file of the same name in a
// help folder; nothing when neither exists.
std::optional<std::string> FindHelpFile(std::string_view name);

}  // namespace platform::help
