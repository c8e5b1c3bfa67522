// Start-up and mode dispatch of the saver.
#pragma once

#include "platform/base/types.h"

// The modes the command line selects.
enum class SaverMode { Saver, OwnedSetup, Setup };
// Compares the whole command line with the switch forms, ignoring case.
SaverMode ModeFromCommandLine(LPCSTR commandLine);

// Runs the configuration dialog modally, owned by the active window when
// `owned`. 1 after the dialog ran (whatever its outcome), 0 when its
// procedure could not be bound.
int RunConfigDialog(HINSTANCE instance, WORD owned);
// Registers nothing; the dialogs need no classes of their own.
BOOL PrepareDialogClasses(HINSTANCE instance);

// The message-filter hook that turns F1 in any dialog box into HelpMessage.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(std::int16_t code, WPARAM wParam, LPARAM lParam);

// Every process-wide value of the saver as at program start (saver_reset.cpp).
// The bitmap the text display holds is deleted, so call it before the
// layer's reset.
void ResetSaverGlobals();
