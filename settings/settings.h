// The saver's settings: the record in memory, the texts of the string table,
// and their loading from and writing to control.ini.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/base/types.h"
#include "resources/resource_ids.h"

// Every setting of the saver's own section, named by its control.ini key.
// Process-wide, zero at start; filled by LoadSaverSettings.
struct SaverSettings {
  LOGFONT Font;  // face name from "Font", the numbers from "Attr"
  // The text colour from "Attr", each meant to hold 0 to 255; where a
  // COLORREF is built from them, the low byte of each is taken.
  std::int16_t Red;
  std::int16_t Green;
  std::int16_t Blue;
  std::uint16_t Elapse;       // timer period in units of 50 ms
  std::uint16_t PWProtected;  // key name: string 1000
  std::uint16_t Movement;     // 300 to 304
  std::uint16_t String;       // 2009 at random, 2010 the selected text
  std::uint16_t MaxStrings;   // how many "String%d" keys hold texts
  std::uint16_t DispDur;      // units of 5 s; 120 is one session
  std::uint16_t Selected;
  std::uint16_t FromHr;
  std::uint16_t FromMin;
  std::uint16_t ToHr;
  std::uint16_t ToMin;
  std::uint16_t FromAmPm;  // 1000 am, 1001 pm
  std::uint16_t ToAmPm;    // 1002 am, 1003 pm
  std::uint16_t Enable;
  char TimedText[81];
};

extern SaverSettings g_SaverSettings;

// The string-table texts the saver keeps at hand (1007, the section name,
// lives in g_SaverState.sectionName). Each buffer's size counts the terminator.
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

extern ResourceStrings g_ResourceStrings;

// Movement, String, FromAmPm and ToAmPm hold the id of the marked button of
// their radio group: kMovementBouncing ... kToPm (resources/resource_ids.h).
// DispDur at the end of its slider: the first text stays for the whole run.
inline constexpr std::uint16_t kOneSession = 120;

// The "Attr" line: the thirteen numbers of the LOGFONT after the face name,
// then red, green and blue, separated by single blanks.
inline constexpr char kAttrLineFormat[] = "%d %d %d %d %d %u %u %u %u %u %u %u %u %d %d %d";
// What a first run (or an absent or empty "Attr") takes.
inline constexpr char kDefaultAttrLine[] = "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255";
inline constexpr char kDefaultFontFace[] = "Arial";
inline constexpr char kFirstRunText[] = "The Pellimar Series";

// Formats the "Attr" line for `font` and the colour bytes into `buffer`
// (128 bytes are plenty); returns its length.
int FormatAttrLine(char* buffer, std::size_t size, const LOGFONT& font, BYTE red, BYTE green, BYTE blue);

// Reads an "Attr" line into the font numbers and colour of g_SaverSettings:
// the positions it supplies; the font's missing ones take the defaults, the
// colour's keep what they hold.
void ApplyAttrLine(const char* line);

// Loads strings 1000 to 1006, 1009 and 1008 for g_SaverState.instanceHandle.
void LoadResourceStrings();
// Reads the saver's section (g_SaverState.sectionName) of the file named by
// string 1001 into g_SaverSettings; a first run writes "MaxStrings" and "String0".
void LoadSaverSettings();
// Writes `value` as unsigned decimal under `section` and `key` of the settings file.
void WriteIntSetting(LPCSTR section, LPCSTR key, std::uint16_t value);

// What a dialog tells the user when its write to the settings file failed:
// "Cannot save the settings to <file>: <reason>." (Windows-1252).
std::string WriteFailureText();
