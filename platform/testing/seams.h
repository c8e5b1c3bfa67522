// Test seams: ways for a test to make the layer fail where the saver has an
// "if that fails" path. All off unless a test turns them on. They are of this
// layer, which only the test programs link; the layer's parts below see no
// more of them than the fault points of platform/base/faults.h.
#pragma once

#include <functional>

#include "platform/base/types.h"
#include "platform/gdi/draw_target.h"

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

// The seams in force; the first call hands the layer its fault choice.
Seams& TestSeams();

// A test of the GDI on its own stands in for the window manager with this:
// window DCs then ask it where to draw instead of the window manager. An
// empty function (and ResetLayer) puts the window manager back.
using DrawTargetResolver = std::function<bool(HWND hwnd, bool wholeWindow, internal::DrawTarget& out)>;
void SetDrawTargetResolver(DrawTargetResolver resolver);

}  // namespace platform::testing
