// Each part of the layer can be put back to its start state (for tests).
#pragma once

namespace platform::internal {
void ResetKernel();
void ResetUser();
void ResetGdi();
void ResetHelp();  // the help window is forgotten (the user reset destroys it)
}  // namespace platform::internal
