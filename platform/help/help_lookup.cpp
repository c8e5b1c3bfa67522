#include "platform/help/help_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/cp1252.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/host_paths.h"

namespace platform::help {

namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExecutableDirectory() {
  std::string path(MAX_PATH, '\0');
  path.resize(static_cast<std::size_t>(std::max(0, GetModuleFileName(kModuleInstance, path.data(), MAX_PATH))));
  std::string native = NativePathFromModulePath(path);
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
    if (lstrcmpi(found.c_str(), name.c_str()) == 0 && IsFile(entry.path().string()))
      return entry.path().string();
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> HelpFolders() {
  std::vector<std::string> folders;
  if (std::string dir = ExecutableDirectory(); !dir.empty()) {
    folders.push_back(dir + "/share/strolla2/help");
    folders.push_back(dir + "/../share/strolla2/help");
    folders.push_back(dir + "/../../share/strolla2/help");
  }
  folders.emplace_back(STROLLA2_INSTALLED_HELP_DIR);
  return folders;
}

std::optional<std::string> FindHelpFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (std::string given = NativePathFromModulePath(name); IsFile(given)) return given;
  const std::string_view file = FileNameOf(name);
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  const std::string wanted = NativePathFromModulePath(file);
  for (const std::string& folder : HelpFolders()) {
    if (std::string candidate = folder + "/" + wanted; IsFile(candidate)) return candidate;
    // The platform's file names have no case: "ORVEK.HLP" is orvek.hlp.
    if (std::optional<std::string> other = SameNameInAnyCase(folder, wanted)) return other;
  }
  return std::nullopt;
}

}  // namespace platform::help
