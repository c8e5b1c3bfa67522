/*
 * Resets help, user, GDI and kernel in that order, then script commands, and switches the seams
 * off.
 */
#include "platform/testing.h"

#include "platform/internal/reset.h"
#include "platform/script_commands.h"

namespace platform::testing {

void ResetLayer() {
  internal::ResetHelp();
  internal::ResetUser();
  internal::ResetGdi();
  internal::ResetKernel();
  ResetScriptCommands();
  TestSeams() = Seams{};
}

}  // namespace platform::testing
