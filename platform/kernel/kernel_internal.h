// What other parts of the layer borrow from the kernel side.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/kernel/host_paths.h"

namespace platform {

// The Windows directory as a host path, where private-profile files given by
// a bare name live; empty when neither STROLLA2_WINDIR nor a home is known.
// Read afresh at each call, so a test can move it.
std::string WindowsDirectory();

// Forgets what the profile functions keep between calls (for the layer's reset).
void ResetProfiles();

// The handle of the loaded library module `name` (any case, ".DLL" or a
// directory allowed), 0 when it is not loaded.
HMODULE LoadedLibraryHandle(LPCSTR name);

namespace internal {
// Every library unloaded; the installed ones stay known.
void ResetLibraries();
}  // namespace internal

}  // namespace platform
