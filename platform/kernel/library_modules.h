// The library modules that LoadLibrary finds, each with the entries it
// exports. They are parts of the layer that stand above the kernel (the
// maker's library needs windows), so the layer's start-up hands them to the
// kernel instead of the kernel calling up.
#pragma once

#include <span>

#include "platform/base/types.h"

namespace platform::internal {

struct LibraryEntry {
  UINT ordinal;
  const char* name;  // null: exported by its ordinal alone
  FARPROC proc;
};

struct LibraryModule {
  const char* name;  // the module name LoadLibrary looks for ("ORVEK")
  std::span<const LibraryEntry> entries;
};

// Makes `module` loadable, like a file put where the system looks for
// libraries: it stays known across the layer's reset. Adding the same name
// again changes nothing.
void AddLibraryModule(const LibraryModule& module);

}  // namespace platform::internal
