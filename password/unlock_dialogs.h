// The unlock prompt shown when the user wakes a password-protected saver,
// and the notice that follows a wrong password.
#pragma once

#include "platform/base/types.h"

// The saver's display name: the caption of the prompt, the notice and the
// change-password dialog's help-failure message.
extern const char* const SaverDisplayName;

// Whether the saver may end (non-zero): at once when protection is off,
// otherwise when the right password is typed into the prompt owned by
// `saverWindow`.
BOOL AskPassword(HWND saverWindow);

// The prompt's dialog procedure (template 2001); ends with 1 or 0.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The notice's dialog procedure (template 2002); ends with 1.
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
