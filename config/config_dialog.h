// The configuration dialog of set-up mode (template 2003) and the
// timed-text dialog it opens (template "TimedText").
#pragma once

#include "platform/commdlg/commdlg.h"
#include "platform/base/types.h"

// What the configuration dialog keeps while it is open.
struct ConfigDialogState {
  HWND okButton;           // OK, which gets the focus back after the password dialog
  HWND setPasswordButton;  // enabled while protection is on
  // The font chooser's record; its colour is the one "Attr" is written from.
  CHOOSEFONT chooseFont;
};
extern ConfigDialogState g_ConfigDialog;

// The timed-text dialog's working copies of its two am/pm choices.
struct TimedTextState {
  std::uint16_t fromAmPm;
  std::uint16_t toAmPm;
};
extern TimedTextState g_TimedText;

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TIMEDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
