// The change-password dialog (template 2000): sets, changes or removes the
// screen-saver password shared by the system's savers.
#pragma once

#include <cstdint>

#include "password/encoding.h"
#include "platform/base/types.h"

// What the dialog keeps; the handles and the stored password are taken
// anew at every opening.
struct ChangePasswordState {
  HWND oldField, newField, retypeField;
  HWND oldLabel, newLabel, retypeLabel;
  HWND okButton;
  // The encoded password stored when the dialog opened ("" for none).
  char storedPassword[kPasswordBufferSize];
};
extern ChangePasswordState g_ChangePassword;

// What the last help request gave; non-zero means the help window is told
// to quit when the dialog ends. Kept across openings within one run.
extern std::uint16_t passwordHelpShown;

// Ends with 1 after storing a password, 0 on Cancel.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
