// Test seams: ways for a test to make the layer fail where the saver has an
// "if that fails" path. All off unless a test turns them on; the shipped
// program never does.
#pragma once

#include "platform/base/types.h"

namespace platform::testing {

struct Seams {
  int failMakeProcInstance = 0;  // the next N MakeProcInstance calls return 0
  bool failRegisterClass = false;
  bool failCreateWindow = false;  // CreateWindow(Ex) and dialog creation return 0
  bool failCreateFont = false;    // CreateFontIndirect returns 0
  bool failProfileWrite = false;  // WritePrivateProfileString fails, touching nothing
  int profileWritesLeft = -1;     // when 0 or more: that many writes go through, the later ones fail
  int profileWriteErrno = 0;      // writing the new copy's bytes fails with this errno, halfway
  bool killBeforeRename = false;  // the writer dies by SIGKILL with the new copy written, not renamed
  bool failRegisterWindowMessage = false;
  bool failHelpWindow = false;  // WinHelp cannot create its help window (and answers 0)
  // When set, WinHelp hands every call to this and answers what it answers,
  // showing nothing itself: a test records the help its dialogs ask for.
  BOOL (*winHelp)(HWND owner, LPCSTR file, UINT command, DWORD data) = nullptr;
};

Seams& TestSeams();

}  // namespace platform::testing
