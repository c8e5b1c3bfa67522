/*
 * Keeps one process-wide callback that decides which points fail; without one, FaultAt answers 0.
 */
#include "platform/base/faults.h"

namespace platform::internal {

namespace {
FaultChoice g_choice = nullptr;
}  // namespace

void SetFaultChoice(FaultChoice choice) { g_choice = choice; }

int FaultAt(Fault point) { return g_choice != nullptr ? g_choice(point) : 0; }

}  // namespace platform::internal
