#include "platform/testing.h"

#include "platform/internal/reset.h"
#include "platform/script_commands.h"

namespace platform::testing {

Seams& TestSeams() {
  static Seams seams;
  return seams;
}

void ResetLayer() {
  internal::ResetDialogs();
  internal::ResetMenus();
  internal::ResetUser();
  internal::ResetGdi();
  internal::ResetKernel();
  ResetScriptCommands();
  TestSeams() = Seams{};
}

}  // namespace platform::testing
