#include "platform/help/help_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/cp1252.h"
#include "platform/kernel/host_paths.h"
#include "platform/kernel/kernel.h"

namespace platform::help {

namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path in the platform's form with its bytes as they are: without "C:",
// with '/' for '\\'.
std::string RawPath(std::string_view modulePath) {
  if (modulePath.size() >= 2 && modulePath[1] == ':' && (modulePath[0] == 'C' || modulePath[0] == 'c')) {
    modulePath.remove_prefix(2);
  }
  std::string path(modulePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The ways to take a path the program names: its bytes as they are, then
// as the program's text.
std::vector<std::string> HostPaths(std::string_view modulePath) {
  std::vector<std::string> paths{RawPath(modulePath)};
  if (std::string text = NativePathFromModulePath(modulePath); text != paths.front()) paths.push_back(std::move(text));
  return paths;
}

std::string ExecutableDirectory() {
  std::string path(MAX_PATH, '\0');
  path.resize(static_cast<std::size_t>(std::max(0, GetModuleFileName(kModuleInstance, path.data(), MAX_PATH))));
  // The bytes the file system gave, whatever characters they stand for.
  std::string native = RawPath(path);
  auto slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash);
}

// The last part of a path in either form.
std::string_view FileNameOf(std::string_view path) {
  auto sep = path.find_last_of("\\/:");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::optional<std::string> SameNameInAnyCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string found = entry.path().filename().string();
    if (lstrcmpi(found.c_str(), name.c_str()) == 0 && IsFile(entry.path().string())) return entry.path().string();
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> HelpFolders() {
  std::vector<std::string> folders;
  if (std::string dir = ExecutableDirectory(); !dir.empty()) {
    folders.push_back(dir);
    folders.push_back(dir + "/share/strolla2/help");
    folders.push_back(dir + "/../share/strolla2/help");
    folders.push_back(dir + "/../../share/strolla2/help");
  }
  folders.emplace_back(STROLLA2_INSTALLED_HELP_DIR);
  return folders;
}

std::optional<std::string> FindHelpFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> given = HostPaths(name);
  // A full path names its file; anything else is only a name, and the
  // current directory (wherever the program was started) is no help folder.
  if (given.front().starts_with('/')) {
    for (const std::string& path : given)
      if (IsFile(path)) return path;
  }
  const std::string_view file = FileNameOf(name);
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  for (const std::string& folder : HelpFolders()) {
    for (const std::string& wanted : HostPaths(file)) {
      if (std::string candidate = folder + "/" + wanted; IsFile(candidate)) return candidate;
      // The platform's file names have no case: "ORVEK.HLP" is orvek.hlp.
      if (std::optional<std::string> other = SameNameInAnyCase(folder, wanted)) return other;
    }
  }
  return std::nullopt;
}

}  // namespace platform::help
