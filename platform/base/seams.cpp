/*
 * Holds the one set of test switches that all callers share.
 */
#include "platform/base/seams.h"

namespace platform::testing {

Seams& TestSeams() {
  static Seams seams;
  return seams;
}

}  // namespace platform::testing
