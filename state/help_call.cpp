/*
 * Defines the replaceable help-call pointer, which starts out as WinHelp.
 */
#include "state/help_call.h"

#include "platform/help/help.h"

WinHelpProc g_WinHelp = WinHelp;
