// The resources a module links in, as the layer reads them: the module
// definition, the string table, the dialog templates and the icons.
// The module provides them by defining LinkedModuleResources().
#pragma once

#include <span>

#include "platform/base/types.h"
#include "platform/kernel/dialog_template.h"

namespace platform::controls {
struct IconImage;  // the controls draw it; the module only lists its own
}  // namespace platform::controls

namespace platform {

struct StringResource {
  UINT id;
  const char* text;  // Windows-1252
};

// What the module-definition file says about the module.
struct ModuleDefinition {
  const char* name = "";         // the module name, as GetModuleHandle knows it
  const char* description = "";  // "SCRNSAVE :" and the name the desktop lists
  const char* displayName = "";  // that name alone
  const char* version = "";      // major.minor
  const char* exeType = "";
  bool multipleData = false;             // one automatic data segment per instance
  UINT heapSize = 0;                     // local heap, bytes
  UINT stackSize = 0;                    // bytes
  std::span<const char* const> exports;  // the procedures called back by name
};

struct ModuleResources {
  std::span<const StringResource> strings;
  ModuleDefinition module;
  // Found by DialogBox by number or by name.
  std::span<const DialogTemplate> dialogs;
  // The module's own icons (LoadIcon with the module's instance), by number.
  std::span<const controls::IconImage* const> icons;
};

// Defined by the module (resources/).
const ModuleResources& LinkedModuleResources();

// The number a resource name stands for: `id` for MAKEINTRESOURCE(id), nnn
// for the text "#nnn" (1 to 65535); 0 for a null name or any other text.
UINT ResourceNumber(LPCSTR name);

}  // namespace platform
