#include "platform/testing.h"

#include "platform/internal/reset.h"
#include "platform/kernel/libraries.h"
#include "platform/orvek.h"
#include "platform/script_commands.h"

namespace platform::testing {

Seams& TestSeams() {
  static Seams seams;
  return seams;
}

void ResetLayer() {
  internal::ResetHelp();
  internal::ResetDialogs();
  internal::ResetMenus();
  internal::ResetUser();
  internal::ResetGdi();
  internal::ResetKernel();
  ResetScriptCommands();
  TestSeams() = Seams{};
  // The stand-in libraries are there from the start, as the start-up code puts them.
  InstallLibrary(OrvekLibrary());
}

}  // namespace platform::testing
