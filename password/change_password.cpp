// The change-password dialog. With a password stored the user first types
// it; the new one is typed twice. A successful OK stores the encoded new
// password at once, whatever the configuration dialog does afterwards; a
// password that cannot be stored is said so, and the dialog stays.
#include "password/change_password.h"

#include <algorithm>
#include <string>

#include "password/encoding.h"
#include "password/unlock_dialogs.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "state/saver_state.h"

// Initialise reads the settings file by the size of this field, so the field must have the room
// that the encoding's longest stored form needs.
static_assert(sizeof ChangePasswordState{}.storedPassword == kPasswordBufferSize);

namespace {

using namespace change_password_ids;

constexpr DWORD kPasswordHelpContext = 9000;

// The labels follow their fields, so that a disabled field also looks disabled by its caption.
void EnableNewFields(BOOL enable) {
  const ChangePasswordState& c = g_Saver.changePassword;
  EnableWindow(c.newField, enable);
  EnableWindow(c.newLabel, enable);
  EnableWindow(c.retypeField, enable);
  EnableWindow(c.retypeLabel, enable);
}

// Tests the encoded value that Initialise read. The answer selects between the dialog's two modes:
// replacing a password, or setting a first one.
bool PasswordStored() { return g_Saver.changePassword.storedPassword[0] != '\0'; }

// The stored password must be read before PasswordStored is asked. The result is FALSE because the
// focus is set here; TRUE would let the dialog manager move it to its own choice.
BOOL Initialise(HWND dialog) {
  ChangePasswordState& c = g_Saver.changePassword;
  c.oldField = GetDlgItem(dialog, kOld);
  c.newField = GetDlgItem(dialog, kNew);
  c.retypeField = GetDlgItem(dialog, kRetype);
  c.okButton = GetDlgItem(dialog, IDOK);
  c.oldLabel = GetDlgItem(dialog, kOldLabel);
  c.newLabel = GetDlgItem(dialog, kNewLabel);
  c.retypeLabel = GetDlgItem(dialog, kRetypeLabel);
  // The same limit at which EncodedPassword stops counting characters.
  PostMessage(c.oldField, EM_LIMITTEXT, kPasswordLimit, 0);
  PostMessage(c.newField, EM_LIMITTEXT, kPasswordLimit, 0);
  PostMessage(c.retypeField, EM_LIMITTEXT, kPasswordLimit, 0);
  const ResourceStrings& r = g_Saver.strings;
  GetPrivateProfileString(r.passwordSection, r.passwordKey, "", c.storedPassword, sizeof c.storedPassword, r.iniFile);
  if (PasswordStored()) {
    EnableNewFields(FALSE);
    SetFocus(c.oldField);
  } else {
    EnableWindow(c.oldField, FALSE);
    EnableWindow(c.oldLabel, FALSE);
    // With no password stored and nothing typed there is nothing to save: Enter cancels, and OK
    // stays disabled until NewFieldChanged sees a text.
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EnableWindow(c.okButton, FALSE);
    SetFocus(c.newField);
  }
  return FALSE;
}

void QuitHelp(HWND dialog) {
  if (g_Saver.passwordHelpShown != 0) WinHelp(dialog, g_Saver.strings.passwordHelpFile, HELP_QUIT, 0);
}

// Clears the full kPasswordBufferSize bytes, beyond the terminator too, so `text` must point to a
// buffer of at least that size.
void Forget(char* text) {
  for (int i = 0; i < kPasswordBufferSize; ++i) text[i] = '\0';
}

// Checks the old password, then that both new ones agree, and only then writes. Every branch sets
// or keeps `result` instead of returning, so that each one reaches the clearing at the end.
BOOL Confirm(HWND dialog) {
  const ResourceStrings& r = g_Saver.strings;
  ChangePasswordState& c = g_Saver.changePassword;
  char typedOld[kPasswordBufferSize] = {};
  char typedNew[kPasswordBufferSize] = {};
  char retyped[kPasswordBufferSize] = {};
  GetDlgItemText(dialog, kOld, typedOld, sizeof typedOld);
  std::string encodedOld = EncodedPassword(typedOld);
  GetDlgItemText(dialog, kNew, typedNew, sizeof typedNew);
  GetDlgItemText(dialog, kRetype, retyped, sizeof retyped);
  BOOL result = FALSE;
  // The typed text is encoded and compared with the stored form, since that form cannot be
  // decoded. Without a stored password the old field is not checked.
  if (PasswordStored() && lstrcmpi(encodedOld.c_str(), c.storedPassword) != 0) {
    MessageBox(dialog, r.oldPasswordWrong, r.changePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, kNew, "");
    SetDlgItemText(dialog, kRetype, "");
    SetDlgItemText(dialog, kOld, "");
    SetFocus(c.oldField);
  } else if (lstrcmpi(typedNew, retyped) != 0) {
    MessageBox(dialog, r.passwordsDiffer, r.changePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, kNew, "");
    SetDlgItemText(dialog, kRetype, "");
    SetFocus(c.newField);
  } else {
    // An empty new password is stored as an empty value: no password.
    std::string encodedNew = EncodedPassword(typedNew);
    const BOOL stored = WritePrivateProfileString(r.passwordSection, r.passwordKey, encodedNew.c_str(), r.iniFile);
    // A std::string releases its memory without clearing it, so the encoded text is overwritten by
    // hand.
    std::fill(encodedNew.begin(), encodedNew.end(), '\0');
    if (stored) {
      // EndDialog only marks the dialog for closing, so its handle still serves the help call that
      // follows.
      EndDialog(dialog, 1);
      QuitHelp(dialog);
      result = TRUE;
    } else {
      // Nothing was stored: the dialog stays, with what was typed, so that
      // the user can try again or cancel.
      MessageBox(dialog, WriteFailureText().c_str(), r.changePasswordCaption, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  // Nothing typed outlives the confirmation.
  Forget(typedOld);
  Forget(typedNew);
  Forget(retyped);
  std::fill(encodedOld.begin(), encodedOld.end(), '\0');
  return result;
}

BOOL ShowHelp(HWND dialog) {
  // The result is kept because QuitHelp closes the help only if this call succeeded.
  g_Saver.passwordHelpShown =
      static_cast<std::uint16_t>(WinHelp(dialog, g_Saver.strings.passwordHelpFile, HELP_CONTEXT, kPasswordHelpContext));
  if (g_Saver.passwordHelpShown == 0) MessageBox(dialog, g_Saver.strings.helpNoMemory, SaverDisplayName, MB_OK);
  return FALSE;
}

// Any text in the old field opens the new ones, and emptying it closes them again. Whether the
// text is right is tested only in Confirm.
void OldFieldChanged(HWND dialog) {
  char text[kPasswordBufferSize];
  GetDlgItemText(dialog, kOld, text, sizeof text);
  EnableNewFields(text[0] != '\0' ? TRUE : FALSE);
  Forget(text);
}

// With a password stored, OK is enabled even for an empty new text, because storing an empty one
// removes the password. Otherwise OK and the default button depend on whether something is typed.
void NewFieldChanged(HWND dialog) {
  const ChangePasswordState& c = g_Saver.changePassword;
  char text[kPasswordBufferSize];
  GetDlgItemText(dialog, kNew, text, sizeof text);
  const bool empty = text[0] == '\0';
  Forget(text);
  if (PasswordStored()) {
    EnableWindow(c.okButton, TRUE);
    return;
  }
  SendMessage(dialog, DM_SETDEFID, empty ? IDCANCEL : IDOK, 0);
  EnableWindow(c.okButton, empty ? FALSE : TRUE);
}

// The whole of wParam is compared with the ids and no notification code is looked at, so any
// notification from an edit field runs its handler. The handlers must therefore bear being
// repeated.
BOOL Command(HWND dialog, WPARAM id) {
  switch (id) {
    case IDOK: return Confirm(dialog);
    case IDCANCEL:
      EndDialog(dialog, 0);
      QuitHelp(dialog);
      return FALSE;
    case kOld: OldFieldChanged(dialog); return FALSE;
    case kNew: NewFieldChanged(dialog); return FALSE;
    case kHelp: return ShowHelp(dialog);
    default: return FALSE;
  }
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return Initialise(dialog);
  if (message == WM_COMMAND) return Command(dialog, wParam);
  // An id of 0 means no help message; without the first test, message 0 (WM_NULL) would open the
  // help.
  if (g_Saver.state.helpMessageId != 0 && message == g_Saver.state.helpMessageId) return ShowHelp(dialog);
  return FALSE;
}
