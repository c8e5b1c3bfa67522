// MessageBeep: the host sounds it; the layer counts it so that a test can
// hear a beep without a speaker.
#include "platform/base/host.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/probes.h"

namespace platform::gdi {
int& Beeps() {
  static int beeps = 0;
  return beeps;
}
}  // namespace platform::gdi

namespace platform::internal {
int BeepCount() { return gdi::Beeps(); }
}  // namespace platform::internal

BOOL MessageBeep(UINT /*type*/) {
  // Every kind of beep sounds the same on the hosts.
  ++platform::gdi::Beeps();
  platform::CurrentHost().Beep();
  return TRUE;
}
