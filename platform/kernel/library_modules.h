// The library modules that LoadLibrary finds. They are parts of the layer
// that stand above the kernel (the maker's library needs windows), so the
// layer's start-up hands them to the kernel instead of the kernel calling up.
#pragma once

#include "platform/types.h"

namespace platform::internal {

struct LibraryModule {
  const char* name;  // what LoadLibrary is given, compared without regard to case
  HINSTANCE instance;
  FARPROC (*entry)(UINT ordinal);  // null for an ordinal the module does not export
};

// Makes `module` loadable; adding the same name again changes nothing.
void AddLibraryModule(const LibraryModule& module);

}  // namespace platform::internal
