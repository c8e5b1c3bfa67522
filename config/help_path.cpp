#include "config/help_path.h"

#include "platform/help.h"
#include "platform/kernel.h"
#include "shell/saver_state.h"

char HelpPath[kHelpPathSize] = {};
WinHelpProc g_WinHelp = WinHelp;

namespace {
constexpr char kHelpFile[] = "orvek.hlp";
// The file name and its terminator, plus the margin the name was given.
constexpr int kRoomForName = 13;
}  // namespace

void BuildHelpPath(char* buffer) {
  const int n = GetModuleFileName(g_SaverState.instanceHandle, buffer, kHelpPathSize);
  int i = n;
  while (i > 0 && buffer[i] != '\\' && buffer[i] != ':') --i;
  // With no separator after the first character the name stands alone.
  buffer[i > 0 ? i + 1 : 0] = '\0';
  lstrcat(buffer, i + kRoomForName < kHelpPathSize ? kHelpFile : "?");
}
