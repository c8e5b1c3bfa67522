// Every process-wide value of the saver back as it is when the program
// starts, for a second run in one process (the test suites).
#include <algorithm>
#include <iterator>

#include "config/config_dialog.h"
#include "config/help_path.h"
#include "display/saver_proc.h"
#include "display/text_display.h"
#include "password/change_password.h"
#include "password/unlock_dialogs.h"
#include "platform/help/help.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "wake_up/wake_up.h"
#include "state/help_call.h"
#include "state/saver_state.h"

void ResetSaverGlobals() {
  g_SaverState = SaverState{};
  g_AskPassword = AskPassword;
  g_SaverSettings = SaverSettings{};
  g_ResourceStrings = ResourceStrings{};
  ResetTextDisplay();
  ResetSaverProc();
  g_ConfigDialog = ConfigDialogState{};
  g_TimedText = TimedTextState{};
  std::fill(std::begin(HelpPath), std::end(HelpPath), '\0');
  g_WinHelp = WinHelp;
  g_ChangePassword = ChangePasswordState{};
  passwordHelpShown = 0;
  noticeShowing = 0;
  noticeDismissed = 0;
}
