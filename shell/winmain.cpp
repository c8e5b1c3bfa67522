// The entry point: mode dispatch between saver and set-up, the help hook.
#include "config/config_dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "shell/saver_window.h"
#include "shell/shell.h"
#include "state/saver_state.h"

namespace {

// The pen extension's registration entry, as the platform exports it.
using RegisterPenAppProc = void (*)(WORD flags, BOOL registerApp);

struct SwitchForm {
  const char* text;
  SaverMode mode;
};

// Each entry must match the whole command line: "/S" selects the saver, while "/s " with a
// trailing blank matches nothing and ends in Setup.
constexpr SwitchForm kSwitchForms[] = {
    {"/s", SaverMode::Saver},      {"-s", SaverMode::Saver},      {"s", SaverMode::Saver},
    {"/c", SaverMode::OwnedSetup}, {"-c", SaverMode::OwnedSetup}, {"c", SaverMode::OwnedSetup},
};

}  // namespace

SaverMode ModeFromCommandLine(LPCSTR commandLine) {
  // A null command line counts as empty; no form matches it, so it gives Setup.
  LPCSTR text = commandLine != nullptr ? commandLine : "";
  for (const auto& form : kSwitchForms)
    if (lstrcmpi(text, form.text) == 0) return form.mode;
  return SaverMode::Setup;
}

BOOL PrepareDialogClasses(HINSTANCE) { return TRUE; }

int RunConfigDialog(HINSTANCE instance, WORD owned) {
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG), instance);
  if (proc == nullptr) return 0;
  HWND owner = owned != 0 ? GetActiveWindow() : 0;
  if (PrepareDialogClasses(instance) != 0) {
    // Set-up mode has no saver window, and the dialog runs with this handle at 0.
    g_Saver.state.saverWindow = 0;
    DialogBox(instance, MAKEINTRESOURCE(template_ids::kConfigure), owner, reinterpret_cast<DLGPROC>(proc));
  }
  // DialogBox is modal, so the thunk is no longer in use here; freeing it earlier would leave the
  // dialog without its procedure.
  FreeProcInstance(proc);
  return 1;
}

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  // By the hook convention a negative code is passed on unprocessed.
  if (code < 0) return DefHookProc(code, wParam, lParam, &g_Saver.state.nextHook);
  // Code 0 is MSGF_DIALOGBOX; for menus and other sources the 0 returned lets the message go its
  // normal way.
  if (code > 0) return 0;
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    // Help belongs to the dialog, not to the control that has the focus.
    HWND target = msg->hwnd;
    if (target != 0) {
      // Climbs from the focused control through its parents to the first window without WS_CHILD.
      // From an edit field inside a combo box that takes two steps: to the combo box, then to the
      // dialog.
      while ((static_cast<DWORD>(GetWindowLong(target, GWL_STYLE)) & WS_CHILD) != 0) {
        HWND parent = GetWindowWord(target, GWW_HWNDPARENT);
        if (parent == 0) break;
        target = parent;
      }
      PostMessage(target, g_Saver.state.helpMessageId, 0, 0);
    }
    // Non-zero marks F1 as handled, so the dialog's message loop does not also deliver it to the
    // control.
    return 1;
  }
  return DefHookProc(code, wParam, lParam, &g_Saver.state.nextHook);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
  SaverState& s = g_Saver.state;
  s.instanceHandle = instance;

  auto penModule = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  // The same pointer decides at the end whether to deregister, which keeps the two calls paired.
  auto registerPen = reinterpret_cast<RegisterPenAppProc>(GetProcAddress(penModule, "RegisterPenApp"));
  if (registerPen != nullptr) registerPen(1, TRUE);

  LoadString(instance, string_ids::kSectionName, s.sectionName, sizeof s.sectionName);
  // The message is registered under the section's name, so LoadString has to come first.
  s.helpMessageId = RegisterWindowMessage(s.sectionName);
  if (s.helpMessageId != 0) {
    // The thunk stays in the state because UnhookWindowsHook needs the same pointer that was
    // installed, and it may be freed only after that.
    s.hookThunk = MakeProcInstance(reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION), instance);
    s.nextHook = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(s.hookThunk));
  }

  int exitCode = 0;
  SaverMode mode = ModeFromCommandLine(commandLine);
  if (mode == SaverMode::Saver) {
    if (CreateSaverWindow(instance, previous) != 0) {
      MSG msg;
      // GetMessage gives 0 for WM_QUIT, whose wParam becomes the exit code. If no window was
      // created, the loop is skipped and the code stays 0.
      while (GetMessage(&msg, 0, 0, 0) != 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      exitCode = msg.wParam;
    }
  } else {
    exitCode = RunConfigDialog(instance, mode == SaverMode::OwnedSetup ? 1 : 0);
  }

  if (registerPen != nullptr) registerPen(1, FALSE);
  if (s.helpMessageId != 0) {
    UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(s.hookThunk));
    FreeProcInstance(s.hookThunk);
  }
  return exitCode;
}
