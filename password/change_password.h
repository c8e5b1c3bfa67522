// The change-password dialog (template 2000): sets, changes or removes the
// screen-saver password shared by the system's savers.
#pragma once

#include <cstdint>

#include "password/encoding.h"
#include "platform/base/types.h"

// What it keeps is g_Saver.changePassword and g_Saver.passwordHelpShown.

// Ends with 1 after storing a password, 0 on Cancel.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
