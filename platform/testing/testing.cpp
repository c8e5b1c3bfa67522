/*
 * Puts the window manager back as the source of draw targets, then resets help, user, GDI, kernel,
 * script commands and seams.
 */
#include "platform/testing/testing.h"

#include "platform/base/reset.h"
#include "platform/base/script_commands.h"

namespace platform::testing {

void ResetLayer() {
  SetDrawTargetResolver(nullptr);
  internal::ResetHelp();
  internal::ResetUser();
  internal::ResetGdi();
  internal::ResetKernel();
  ResetScriptCommands();
  TestSeams() = Seams{};
}

}  // namespace platform::testing
