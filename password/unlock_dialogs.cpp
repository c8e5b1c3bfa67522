// The unlock prompt and the incorrect-password notice. Both hold on to the
// activation while they are up: the saver under them must not be left.
#include "password/unlock_dialogs.h"

#include <algorithm>
#include <string>

#include "module_definition.h"
#include "password/encoding.h"
#include "platform/controls/controls.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "state/saver_state.h"

const char* const SaverDisplayName = module_definition::kDisplayName;

namespace {

constexpr UINT kEditLimit = kPasswordLimit;

void RevertSystemMenu(HWND dialog) { GetSystemMenu(dialog, TRUE); }

void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  // Each division truncates on its own, the halves added afterwards.
  int left = GetSystemMetrics(SM_CXSCREEN) / 2 + (r.left - r.right) / 2;
  int top = GetSystemMetrics(SM_CYSCREEN) / 2 + (r.top - r.bottom) / 2;
  MoveWindow(dialog, left, top, r.right - r.left, r.bottom - r.top, FALSE);
}

void ShowNotice(HWND prompt) {
  g_Saver.noticeShowing = 1;
  auto instance = static_cast<HINSTANCE>(GetWindowWord(prompt, GWW_HINSTANCE));
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(DLGINVALIDPASSWORD), instance);
  // Without a callable notice the wrong password still keeps the saver
  // running; only the notice is missing.
  if (proc != nullptr) {
    DialogBox(instance, MAKEINTRESOURCE(template_ids::kInvalidPassword), prompt, reinterpret_cast<DLGPROC>(proc));
    FreeProcInstance(proc);
  }
  g_Saver.noticeShowing = 0;
}

BOOL UnlockAttempt(HWND dialog) {
  char typed[kPasswordBufferSize] = {};
  char stored[kPasswordBufferSize] = {};
  GetDlgItemText(dialog, password_prompt_ids::kPassword, typed, kPasswordBufferSize);
  const ResourceStrings& r = g_Saver.strings;
  GetPrivateProfileString(r.passwordSection, r.passwordKey, "", stored, kPasswordBufferSize, r.iniFile);
  std::string encoded = EncodedPassword(typed);
  bool match = lstrcmpi(stored, encoded.c_str()) == 0;
  // Nothing of the typed text outlives the attempt.
  for (char& c : typed) c = 0;
  std::fill(encoded.begin(), encoded.end(), '\0');
  if (match) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  ShowNotice(dialog);
  RevertSystemMenu(dialog);
  EndDialog(dialog, 0);
  return FALSE;
}

bool Swallowed(WPARAM command, bool closeToo) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW: return g_Saver.noticeShowing == 0;
    case SC_CLOSE: return closeToo;
    case SC_TASKLIST:
    case SC_HOTKEY: return true;
    default: return false;
  }
}

}  // namespace

BOOL AskPassword(HWND saverWindow) {
  auto instance = static_cast<HINSTANCE>(GetWindowWord(saverWindow, GWW_HINSTANCE));
  const ResourceStrings& r = g_Saver.strings;
  // The saver window loads the strings when it is created; a window that
  // did not must not turn the protection off by an unnamed settings file.
  if (r.iniFile[0] == '\0' || r.pwProtectedKey[0] == '\0') LoadResourceStrings();
  // Read anew at each wake-up, so that a change counts; but a file that
  // cannot be read now (gone, a directory, a FIFO, too big) must not turn
  // the protection off: then what was read when the saver started counts.
  const auto stored = platform::ReadPrivateProfileInt(g_Saver.state.sectionName, r.pwProtectedKey, 0, r.iniFile);
  if (stored.value_or(g_Saver.settings.PWProtected) == 0) return 1;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(DLGGETPASSWORD), instance);
  if (proc == nullptr) return 0;
  int result =
      DialogBox(instance, MAKEINTRESOURCE(template_ids::kPasswordPrompt), saverWindow, reinterpret_cast<DLGPROC>(proc));
  FreeProcInstance(proc);
  return result == 1 ? 1 : 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, password_prompt_ids::kIcon, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
      SetWindowText(dialog, SaverDisplayName);
      CentreOnScreen(dialog);
      PostMessage(GetDlgItem(dialog, password_prompt_ids::kPassword), EM_LIMITTEXT, kEditLimit, 0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
      return TRUE;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE: return wParam == 0 && g_Saver.noticeShowing == 0 ? TRUE : FALSE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: return UnlockAttempt(dialog);
        case IDCANCEL:
          RevertSystemMenu(dialog);
          EndDialog(dialog, 0);
          return FALSE;
        default: return FALSE;
      }
    case WM_SYSCOMMAND: return Swallowed(wParam, true) ? TRUE : FALSE;
    default: return FALSE;
  }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_Saver.noticeDismissed = 0;
      SendDlgItemMessage(dialog, password_prompt_ids::kIcon, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      SetWindowText(dialog, SaverDisplayName);
      return TRUE;
    case WM_NCACTIVATE: return wParam == 0 && g_Saver.noticeDismissed == 0 ? TRUE : FALSE;
    case WM_COMMAND:
      g_Saver.noticeDismissed = 1;
      EndDialog(dialog, 1);
      return TRUE;
    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY: return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}
