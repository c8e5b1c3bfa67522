#include "config/help_path.h"

#include "platform/kernel/kernel.h"
#include "state/saver_state.h"

namespace {
constexpr char kHelpFile[] = "orvek.hlp";
// The file name and its terminator, plus the margin the name was given.
constexpr int kRoomForName = 13;
}  // namespace

void PlaceHelpFileName(char* buffer, int length) {
  int i = length;
  while (i > 0 && buffer[i] != '\\' && buffer[i] != ':') --i;
  // With no separator after the first character the name stands alone.
  const int cut = i > 0 ? i + 1 : 0;
  if (i + kRoomForName < kHelpPathSize) {
    buffer[cut] = '\0';
    lstrcat(buffer, kHelpFile);
  } else {
    // Room for the "?" even when the separator is the buffer's last character.
    buffer[cut < kHelpPathSize - 2 ? cut : kHelpPathSize - 2] = '\0';
    lstrcat(buffer, "?");
  }
}

void BuildHelpPath(char* buffer) {
  PlaceHelpFileName(buffer, GetModuleFileName(g_Saver.state.instanceHandle, buffer, kHelpPathSize));
}
