// The saver's process-wide state: one record, g_Saver, that every folder of
// the saver reads and writes. Its parts are the records of the shell, the
// settings, the string-table texts, the text display and the dialogs; all of
// it is zero at start (the moving text's first-time flags and directions
// aside), and `g_Saver = Saver{}` puts it back so.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/commdlg/commdlg.h"
#include "platform/gdi/gdi.h"

// The process-wide state of the saver shell.
struct SaverState {
  HINSTANCE instanceHandle;  // the program's instance, for its resources
  char sectionName[40];      // the saver's own control.ini section (string 1007)
  UINT helpMessageId;        // HelpMessage, 0 when its registration failed
  FARPROC hookThunk;         // the callable instance of the F1 hook
  HOOKPROC nextHook;         // what installing the hook returned
  HWND saverWindow;          // 0 in set-up mode
  BOOL cursorRecorded;       // wake-up: a reference position is known
  POINT recordedCursor;      // wake-up: that position
  BOOL wakeInProgress;       // wake-up: further input is swallowed
};

// The longest list text and timed text, in characters as a person sees them
// (UTF-8 gives each up to kMaxCharBytes bytes).
inline constexpr int kTextCharacters = 127;
inline constexpr int kTimedTextCharacters = 80;
// A buffer for a list text (or the timed text), terminator included.
inline constexpr int kTextBufferSize = kTextCharacters * kMaxCharBytes + 1;

// Every setting of the saver's own section, named by its control.ini key;
// filled by LoadSaverSettings. Their defaults, ranges and controls are the
// rows of kSettings (settings/settings.h).
struct SaverSettings {
  LOGFONT Font;  // face name from "Font", the numbers from "Attr"
  // The text colour from "Attr", each meant to hold 0 to 255; where a
  // COLORREF is built from them, the low byte of each is taken.
  std::int16_t Red;
  std::int16_t Green;
  std::int16_t Blue;
  std::uint16_t Elapse;       // timer period in units of 50 ms
  std::uint16_t PWProtected;  // key name: string 1000
  std::uint16_t Movement;     // the marked movement button
  std::uint16_t String;       // 2009 at random, 2010 the selected text
  std::uint16_t MaxStrings;   // how many "String%d" keys hold texts
  std::uint16_t DispDur;      // units of 5 s; the slider's end is one session
  std::uint16_t Selected;
  std::uint16_t FromHr;
  std::uint16_t FromMin;
  std::uint16_t ToHr;
  std::uint16_t ToMin;
  std::uint16_t FromAmPm;  // 1000 am, 1001 pm
  std::uint16_t ToAmPm;    // 1002 am, 1003 pm
  std::uint16_t Enable;
  char TimedText[kTimedTextCharacters * kMaxCharBytes + 1];
};

// The string-table texts the saver keeps at hand (1007, the section name,
// lives in SaverState). Each buffer's size counts the terminator.
struct ResourceStrings {
  char pwProtectedKey[22];         // 1000 "PWProtected"
  char iniFile[13];                // 1001 "control.ini", the file of every profile call
  char passwordSection[22];        // 1002 "ScreenSaver"
  char passwordKey[16];            // 1003 "Password"
  char passwordsDiffer[255];       // 1004
  char changePasswordCaption[30];  // 1005 "Change Password"
  char oldPasswordWrong[255];      // 1006
  char helpNoMemory[255];          // 1008
  char passwordHelpFile[13];       // 1009 "control.hlp"
};

// The moving text: where TextBitmap stands, which way "Bouncing" goes, and
// the ticks since the text was chosen.
struct AnimationState {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t stepX = 1;
  std::int16_t stepY = 1;
  std::uint16_t displayTicks = 0;
  bool positionPending = true;  // the first rendering seeds the generator and places the text
  bool renderPending = true;    // lets "One session" render once
};

// What the configuration dialog keeps while it is open.
struct ConfigDialogState {
  HWND okButton;           // OK, which gets the focus back after the password dialog
  HWND setPasswordButton;  // enabled while protection is on
  // The font chooser's record; its colour is the one "Attr" is written from.
  CHOOSEFONT chooseFont;
};

// The timed-text dialog's working copies of its two am/pm choices.
struct TimedTextState {
  std::uint16_t fromAmPm;
  std::uint16_t toAmPm;
};

// What the change-password dialog keeps; the handles and the stored
// password are taken anew at every opening.
struct ChangePasswordState {
  HWND oldField, newField, retypeField;
  HWND oldLabel, newLabel, retypeLabel;
  HWND okButton;
  // The encoded password stored when the dialog opened ("" for none), in
  // kPasswordBufferSize bytes (password/encoding.h).
  char storedPassword[20 * kMaxCharBytes * 5 + 1];
};

// Room for a module path of this platform ("C:" and the path) and its
// terminator, so that a module in a deep directory still finds its help.
inline constexpr int kHelpPathSize = PATH_MAX + 3;

struct Saver {
  SaverState state;
  SaverSettings settings;
  ResourceStrings strings;

  // The text display.
  AnimationState animation;
  HBITMAP TextBitmap;                // the current text on black; 0 until the first rendering
  char textBuffer[kTextBufferSize];  // a list text of at most 127 characters, or the timed text
  UINT timerStarted;                 // what SetTimer gave the animation timer, 0 while none runs

  // The set-up dialogs.
  ConfigDialogState configDialog;
  TimedTextState timedText;
  // The help path of the configuration and timed-text dialogs, filled by
  // BuildHelpPath just before each help call.
  char HelpPath[kHelpPathSize];

  // The password's dialogs.
  ChangePasswordState changePassword;
  // What the last help request of the change-password dialog gave; non-zero
  // means the help window is told to quit when the dialog ends. Kept across
  // openings within one run.
  std::uint16_t passwordHelpShown;
  std::uint16_t noticeShowing;    // 1 while the incorrect-password notice is open over the prompt
  std::uint16_t noticeDismissed;  // cleared when the notice opens, set when it receives a command

  // The prompt the wake-up asks: 0 for AskPassword (password/unlock_dialogs.h);
  // a test puts its own.
  BOOL (*askPassword)(HWND owner);
};

extern Saver g_Saver;
