// The resources a module links in, as the layer reads them: the module
// definition, the string table, and (later) dialog templates and icons.
// The module provides them by defining LinkedModuleResources().
#pragma once

#include <span>

#include "platform/types.h"

namespace platform {

struct StringResource {
  UINT id;
  const char* text;  // Windows-1252
};

struct ModuleResources {
  std::span<const StringResource> strings;
};

// Defined by the module (resources/).
const ModuleResources& LinkedModuleResources();

}  // namespace platform
