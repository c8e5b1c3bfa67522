// The configuration dialog of set-up mode (template 2003) and the
// timed-text dialog it opens (template "TimedText").
#pragma once

#include "platform/commdlg.h"
#include "platform/types.h"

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

// Control ids of the configuration dialog (its radio buttons' ids are the
// values of Movement and String, named in settings/settings.h).
namespace config_ids {
inline constexpr int kSetPassword = 109;
inline constexpr int kPasswordProtected = 108;
inline constexpr int kHelp = 110;
inline constexpr int kAbout = 2004;
inline constexpr int kFormatText = 180;
inline constexpr int kSpeed = 101;
inline constexpr int kDuration = 2012;
inline constexpr int kTextList = 2006;
inline constexpr int kEditText = 2019;
inline constexpr int kAdd = 2021;
inline constexpr int kDelete = 2022;
inline constexpr int kTimedText = 2023;
}  // namespace config_ids

// Control ids of the timed-text dialog (its am/pm buttons are the values of
// FromAmPm and ToAmPm).
namespace timed_text_ids {
inline constexpr int kText = 103;
inline constexpr int kFromHour = 120;
inline constexpr int kFromMinute = 130;
inline constexpr int kToHour = 121;
inline constexpr int kToMinute = 131;
inline constexpr int kHelp = 110;
inline constexpr int kEnable = 1004;
}  // namespace timed_text_ids
