// The help system: WinHelp and its commands. Help files are text files of
// our own format (platform/help/help_file.h describes it), one topic per
// context number, shown in the help window: an ordinary top-level window of
// the layer, owned by nobody, so that it stays up beside the dialogs that
// asked for it (the modal loop of a dialog leaves it usable).
//
// Where the file is looked for: the path given, as it is ("C:\dir\x.hlp" in
// the platform's form, or a host path); then, for a bare name or a path
// that does not exist, the same file name in the program's help folder
// (share/strolla2/help beside the installed program, or the build tree's
// copy when the program runs from there).
#pragma once

#include "platform/base/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;   // data: the context number of the topic to show
inline constexpr UINT HELP_QUIT = 0x0002;      // closes the help window; file and data do not count
inline constexpr UINT HELP_CONTENTS = 0x0003;  // the file's first topic
inline constexpr UINT HELP_INDEX = 0x0003;

// HELP_CONTEXT shows the topic in the help window, creating the window the
// first time and reusing it (with the new file and topic) after that; the
// window comes to the top and is activated. A context the file has no topic
// for shows a "topic not found" text in the window. A file that cannot be
// found or read shows the help system's own message box naming the file,
// owned by `owner`, and no window.
//
// The result is non-zero when the help system started, whatever it had to
// report about the file or topic, and also for HELP_QUIT; it is 0 only when
// the help window cannot be created (the failHelpWindow test seam makes it
// so), and for a command the help system does not know.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data);
