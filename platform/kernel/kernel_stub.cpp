// Placeholder until the kernel side lands; the kernel side removes this file.
#include "platform/internal/reset.h"

namespace platform::internal {
void ResetKernel() {}
}  // namespace platform::internal
