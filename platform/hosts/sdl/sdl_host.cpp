// Placeholder until the SDL host lands (it replaces this file).
#include "platform/hosts/hosts.h"

namespace platform {
std::unique_ptr<Host> CreateSdlHost(std::string& error) {
  error = "the display host is not built yet; set STROLLA2_HOST=headless";
  return nullptr;
}
}  // namespace platform
