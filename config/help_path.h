// Where the set-up dialogs' help file is: "orvek.hlp" beside the module.
#pragma once

#include "platform/base/types.h"
#include "state/saver_state.h"

// Fills `buffer` (kHelpPathSize bytes, g_Saver.HelpPath) with the module's
// directory and "orvek.hlp"; a directory too long to leave room for the
// name gives a path ending in "?", which the help system reports as not
// found.
void BuildHelpPath(char* buffer);
// The part after reading the module's name: `buffer` holds a path of
// `length` characters, which becomes its directory and the help file's name.
void PlaceHelpFileName(char* buffer, int length);
