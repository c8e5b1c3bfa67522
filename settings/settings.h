// The saver's settings (the record in memory is g_Saver.settings, the texts
// of the string table g_Saver.strings): their loading from and writing to
// control.ini.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/base/types.h"
#include "resources/resource_ids.h"
#include "state/saver_state.h"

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

// Reads an "Attr" line into the font numbers and colour of g_Saver.settings:
// the positions it supplies; the font's missing ones take the defaults, the
// colour's keep what they hold.
void ApplyAttrLine(const char* line);

// Loads strings 1000 to 1006, 1009 and 1008 for g_Saver.state.instanceHandle.
void LoadResourceStrings();
// Reads the saver's section (g_Saver.state.sectionName) of the file named by
// string 1001 into g_Saver.settings; a first run writes "MaxStrings" and "String0".
void LoadSaverSettings();
// Writes `value` as unsigned decimal under `section` and `key` of the settings file.
void WriteIntSetting(LPCSTR section, LPCSTR key, std::uint16_t value);
