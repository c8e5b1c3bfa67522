#include "platform/testing.h"

#include "platform/internal/reset.h"

namespace platform::testing {

void ResetLayer() {
  internal::ResetDialogs();
  internal::ResetMenus();
  internal::ResetUser();
  internal::ResetGdi();
  internal::ResetKernel();
  TestSeams() = Seams{};
}

}  // namespace platform::testing
