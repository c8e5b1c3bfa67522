#include "platform/hosts/hosts.h"

#include <cstdlib>
#include <string_view>

#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/sdl/create_sdl_host.h"

namespace platform {

std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error) {
  const char* name = std::getenv("STROLLA2_HOST");
  std::string_view chosen = (name != nullptr && *name != '\0') ? name : "sdl";
  if (chosen == "headless") return CreateHeadlessHost(error);
  if (chosen == "sdl") return CreateSdlHost(error);
  error = "unknown STROLLA2_HOST \"" + std::string(chosen) + "\" (use \"sdl\" or \"headless\")";
  return nullptr;
}

}  // namespace platform
