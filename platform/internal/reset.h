// Each part of the layer can be put back to its start state (for tests).
#pragma once

namespace platform::internal {
void ResetKernel();
void ResetUser();
void ResetGdi();
}  // namespace platform::internal
