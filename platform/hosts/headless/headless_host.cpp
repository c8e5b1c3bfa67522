// Placeholder until the headless host lands (it replaces this file).
#include "platform/hosts/hosts.h"

namespace platform {
std::unique_ptr<Host> CreateHeadlessHost(std::string& error) {
  error = "the headless host is not built yet";
  return nullptr;
}
}  // namespace platform
