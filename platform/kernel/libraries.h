// Library modules as the kernel keeps them: the layer's stand-ins for the
// libraries a program loads at run time, each with the entries it exports.
#pragma once

#include <span>

#include "platform/types.h"

namespace platform {

struct LibraryEntry {
  UINT ordinal;
  const char* name;  // null: exported by its ordinal alone
  FARPROC proc;
};

struct LibraryModule {
  const char* name;  // the module name LoadLibrary looks for ("ORVEK")
  std::span<const LibraryEntry> entries;
};

// Makes `module` a library that LoadLibrary finds, like a file put where the
// system looks for libraries: it stays known across the layer's reset. A
// second module of the same name takes the first one's place.
void InstallLibrary(const LibraryModule& module);

}  // namespace platform
