// Where the set-up dialogs' help file is: "orvek.hlp" beside the module.
#pragma once

#include <climits>

#include "platform/base/types.h"

// Room for a module path of this platform ("C:" and the path) and its
// terminator, so that a module in a deep directory still finds its help.
inline constexpr int kHelpPathSize = PATH_MAX + 3;

// The help path of the configuration and timed-text dialogs, filled by
// BuildHelpPath just before each help call.
extern char HelpPath[kHelpPathSize];

// Fills `buffer` (kHelpPathSize bytes) with the module's directory and
// "orvek.hlp"; a directory too long to leave room for the name gives a
// path ending in "?", which the help system reports as not found.
void BuildHelpPath(char* buffer);
// The part after reading the module's name: `buffer` holds a path of
// `length` characters, which becomes its directory and the help file's name.
void PlaceHelpFileName(char* buffer, int length);
