/*
 * Hands the ORVEK module to the kernel's list of library modules.
 */
#include "platform/start/start_layer.h"

#include "platform/kernel/library_modules.h"
#include "platform/orvek/orvek.h"

namespace platform {

void StartLayer() { internal::AddLibraryModule(OrvekLibrary()); }

}  // namespace platform
