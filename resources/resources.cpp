// Placeholder until the module's resources land (they replace this file).
#include "platform/resources.h"

namespace platform {
const ModuleResources& LinkedModuleResources() {
  static const ModuleResources resources{};
  return resources;
}
}  // namespace platform
