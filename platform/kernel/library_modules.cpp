// LoadLibrary, FreeLibrary and GetProcAddress over the installed library
// modules. A loaded module has a handle of its own and a count of its users;
// it is unloaded (its handle no longer valid) when the last user frees it.
#include "platform/kernel/library_modules.h"

#include <string>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"

namespace {

// Module handles: kModuleInstance is the program's own; libraries get theirs
// from here on, one per installed module, so that a stale handle never names
// another library.
constexpr HINSTANCE kFirstLibraryHandle = 0x0020;
constexpr HINSTANCE kFileNotFound = 2;

struct Installed {
  platform::internal::LibraryModule module;
  HINSTANCE handle = 0;
  int users = 0;
};

std::vector<Installed>& Libraries() {
  static std::vector<Installed> libraries;
  return libraries;
}

// "ORVEK", "orvek.dll" and "C:\WINDOWS\SYSTEM\ORVEK.DLL" all name ORVEK.
std::string ModuleNameOf(std::string_view fileName) {
  if (auto slash = fileName.find_last_of("\\/:"); slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  std::string name = platform::UpperText(fileName);
  if (name.size() > 4 && name.ends_with(".DLL")) name.resize(name.size() - 4);
  return name;
}

Installed* Loaded(HMODULE handle) {
  for (auto& lib : Libraries())
    if (lib.handle == handle && lib.users > 0) return &lib;
  return nullptr;
}

bool IsOrdinal(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

}  // namespace

namespace platform {

void internal::AddLibraryModule(const LibraryModule& module) {
  for (const auto& lib : Libraries())
    if (platform::UpperText(lib.module.name) == platform::UpperText(module.name)) return;
  const auto handle = static_cast<HINSTANCE>(kFirstLibraryHandle + Libraries().size() * 0x10);
  Libraries().push_back({module, handle, 0});
}

HMODULE LoadedLibraryHandle(LPCSTR name) {
  if (name == nullptr) return 0;
  const std::string wanted = ModuleNameOf(name);
  for (const auto& lib : Libraries())
    if (lib.users > 0 && platform::UpperText(lib.module.name) == wanted) return lib.handle;
  return 0;
}

namespace internal {
void ResetLibraries() {
  for (auto& lib : Libraries()) lib.users = 0;
}
}  // namespace internal

}  // namespace platform

HINSTANCE LoadLibrary(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') return kFileNotFound;
  const std::string wanted = ModuleNameOf(fileName);
  for (auto& lib : Libraries()) {
    if (platform::UpperText(lib.module.name) == wanted) {
      ++lib.users;
      return lib.handle;
    }
  }
  return kFileNotFound;
}

void FreeLibrary(HINSTANCE module) {
  if (Installed* lib = Loaded(module)) --lib->users;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (name == nullptr) return nullptr;
  const Installed* lib = Loaded(module);
  if (lib == nullptr) return nullptr;
  for (const auto& entry : lib->module.entries) {
    if (IsOrdinal(name) ? entry.ordinal == static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name))
                        : entry.name != nullptr && lstrcmpi(entry.name, name) == 0)
      return entry.proc;
  }
  return nullptr;
}
