/*
 * Answers the layer's fault points and WinHelp calls from one shared Seams object. The first call
 * of TestSeams() installs Choose and AskWinHelp, which read that object afresh at each call, so a
 * test can change a seam between two calls. The draw-target resolver is kept apart: setting one
 * displaces the window manager's function, which is remembered and put back later.
 */
#include "platform/testing/seams.h"

#include <csignal>
#include <utility>

#include "platform/base/faults.h"
#include "platform/help/help_stand_in.h"

namespace platform::testing {

namespace {

using internal::Fault;

int Choose(Fault point) {
  Seams& seams = TestSeams();
  switch (point) {
    case Fault::MakeProcInstance:
      if (seams.failMakeProcInstance <= 0) return 0;
      --seams.failMakeProcInstance;
      return 1;
    case Fault::RegisterClass: return seams.failRegisterClass ? 1 : 0;
    case Fault::CreateWindow: return seams.failCreateWindow ? 1 : 0;
    case Fault::CreateFont: return seams.failCreateFont ? 1 : 0;
    case Fault::ProfileWrite:
      // With profileWritesLeft at 2, two writes count it down to 0 and the third fails; at -1 both
      // tests are passed over and failProfileWrite alone decides.
      if (seams.profileWritesLeft == 0) return 1;
      if (seams.profileWritesLeft > 0) --seams.profileWritesLeft;
      return seams.failProfileWrite ? 1 : 0;
    case Fault::ProfileWriteBytes: return seams.profileWriteErrno;
    case Fault::ProfileReplace:
      if (seams.killBeforeRename) raise(SIGKILL);
      return 0;
    case Fault::RegisterWindowMessage: return seams.failRegisterWindowMessage ? 1 : 0;
    case Fault::HelpWindow: return seams.failHelpWindow ? 1 : 0;
  }
  return 0;
}

bool AskWinHelp(HWND owner, LPCSTR file, UINT command, DWORD data, BOOL& answer) {
  const auto winHelp = TestSeams().winHelp;
  if (winHelp == nullptr) return false;
  answer = winHelp(owner, file, command, data);
  return true;
}

DrawTargetResolver& Resolver() {
  static DrawTargetResolver resolver;
  return resolver;
}

// What the resolver stands in for while it is set.
internal::WindowDrawTargets g_windowManager = nullptr;

bool AskResolver(HWND hwnd, bool wholeWindow, internal::DrawTarget& out) {
  return Resolver() && Resolver()(hwnd, wholeWindow, out);
}

}  // namespace

Seams& TestSeams() {
  static Seams seams;
  static const bool handedDown = (internal::SetFaultChoice(&Choose), internal::SetWinHelpStandIn(&AskWinHelp), true);
  (void)handedDown;
  return seams;
}

void SetDrawTargetResolver(DrawTargetResolver resolver) {
  // The hook changes hands just when a resolver appears or goes. Swapping one resolver for another
  // must not install again, or AskResolver itself would be saved as the window manager's function.
  const bool wasSet = static_cast<bool>(Resolver());
  Resolver() = std::move(resolver);
  if (Resolver() && !wasSet) {
    g_windowManager = internal::SetWindowDrawTargets(&AskResolver);
  } else if (!Resolver() && wasSet) {
    internal::SetWindowDrawTargets(g_windowManager);
  }
}

}  // namespace platform::testing
