// The points where the layer can fail as the world outside can make it fail
// (no memory for a window, a font that cannot be made, a full disk), so that
// a test can take every "if that fails" path of the program. Which point
// fails is chosen by whoever hands a choice down: the test programs do; the
// shipped program hands none, and nothing fails there on purpose.
#pragma once

namespace platform::internal {

enum class Fault {
  MakeProcInstance,       // MakeProcInstance answers 0
  RegisterClass,          // RegisterClass answers 0
  CreateWindow,           // CreateWindow(Ex), and so dialog creation, answer 0
  CreateFont,             // CreateFontIndirect answers 0
  ProfileWrite,           // WritePrivateProfileString fails, touching nothing
  ProfileWriteBytes,      // writing a profile's new copy fails halfway, with this errno
  ProfileReplace,         // the new copy is written, just before it replaces the file
  RegisterWindowMessage,  // RegisterWindowMessage answers 0
  HelpWindow,             // WinHelp cannot create its help window
};

// Answers 0 to let `point` go on, anything else to make it fail (an errno
// for ProfileWriteBytes).
using FaultChoice = int (*)(Fault point);
void SetFaultChoice(FaultChoice choice);

// The answer of the choice handed down, 0 without one.
int FaultAt(Fault point);

}  // namespace platform::internal
