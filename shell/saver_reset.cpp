// Every process-wide value of the saver back as it is when the program
// starts, for a second run in one process (the test suites).
#include "platform/gdi/gdi.h"
#include "shell/shell.h"
#include "state/saver_state.h"

void ResetSaverGlobals() {
  // The one thing the record owns beyond itself: the text's bitmap.
  if (g_Saver.TextBitmap != 0) DeleteObject(g_Saver.TextBitmap);
  g_Saver = Saver{};
}
