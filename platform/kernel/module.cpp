// The module: its string table, its file name, handles and procedure
// instances.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/faults.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/library_modules.h"
#include "platform/kernel/resources.h"

namespace {

// Copies `text` into `buffer` of `size` bytes, cut between two characters
// to at most size - 1 bytes.
int CopyCut(std::string_view text, LPSTR buffer, int size) {
  // With no room even for the terminator nothing is written, and the count is 0.
  if (buffer == nullptr || size <= 0) return 0;
  const std::size_t n = platform::FitCharacters(text, static_cast<std::size_t>(size - 1)).size();
  // The copied piece carries no terminator of its own, so the next line adds it; n is at most size
  // - 1, which leaves room for it.
  std::memmove(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// The executable's real path, however deep its directory: the buffer grows
// until the link fits.
std::string ExecutablePath() {
  for (std::size_t size = 4096; size <= (std::size_t{1} << 20); size *= 2) {
    std::string path(size, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    // readlink cuts a long path without an error and adds no terminator, so a result that fills
    // the buffer may be incomplete. Only a shorter one is taken; 4096 bytes read into 4096 lead to
    // another try with 8192, up to 1 MiB.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
  }
  return {};
}

}  // namespace

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied first, so that a wrong instance or an unknown id leaves an empty string behind the 0.
  buffer[0] = '\0';
  if (instance != platform::kModuleInstance) return 0;
  for (const auto& entry : platform::LinkedModuleResources().strings) {
    if (entry.id == id) return CopyCut(entry.text, buffer, size);
  }
  return 0;
}

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
  if (instance != platform::kModuleInstance) return 0;
  const std::string native = ExecutablePath();
  // An unknown path gives an empty string, not a bare "C:".
  if (native.empty()) return CopyCut("", buffer, size);
  std::string path = "C:" + native;
  std::replace(path.begin(), path.end(), '/', '\\');
  return CopyCut(path, buffer, size);
}

UINT platform::ResourceNumber(LPCSTR name) {
  const auto value = reinterpret_cast<std::uintptr_t>(name);
  // A value this small is the number itself, not an address, so this test must come before name is
  // read.
  if (value <= 0xFFFF) return static_cast<UINT>(value);
  if (name[0] != '#' || name[1] == '\0') return 0;
  std::uint32_t n = 0;
  for (const char* p = name + 1; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + static_cast<std::uint32_t>(*p - '0');
    // Tested at each digit, so n stays below 655360 and cannot wrap: "#70000" gives 0 at its last
    // digit.
    if (n > 0xFFFF) return 0;
  }
  return static_cast<UINT>(n);
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (name == nullptr) return 0;
  if (lstrcmpi(name, platform::LinkedModuleResources().module.name) == 0) return platform::kModuleInstance;
  return platform::LoadedLibraryHandle(name);
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
  if (platform::internal::FaultAt(platform::internal::Fault::MakeProcInstance) != 0) return nullptr;
  // One address space, one data segment: the procedure is its own instance.
  return proc;
}

// MakeProcInstance allocates nothing, so there is nothing to release.
void FreeProcInstance(FARPROC) {}

namespace platform {

std::string NativePathFromModulePath(std::string_view modulePath) {
  if (modulePath.size() >= 2 && modulePath[1] == ':' && UpperCp1252(modulePath[0]) == 'C') {
    modulePath.remove_prefix(2);
  }
  std::string path = Utf8FromText(modulePath);
  // In UTF-8 a '\' byte is never part of a longer character, so replacing single bytes after the
  // conversion leaves other characters whole.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace platform
