// The saver's settings: the table of its keys, and their loading from and
// writing to control.ini (the record in memory is g_Saver.settings, the
// texts of the string table g_Saver.strings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"
#include "resources/resource_ids.h"
#include "state/saver_state.h"

// The "Attr" line: the thirteen numbers of the LOGFONT after the face name,
// then red, green and blue, separated by single blanks.
inline constexpr char kAttrLineFormat[] = "%d %d %d %d %d %u %u %u %u %u %u %u %u %d %d %d";
// What a first run (or an absent or empty "Attr") takes.
inline constexpr char kDefaultAttrLine[] = "-19 0 0 0 400 255 0 0 0 3 2 1 34 0 0 255";
inline constexpr char kDefaultFontFace[] = "Arial";
inline constexpr char kFirstRunText[] = "The Pellimar Series";

// How a setting is kept, and so what its range means.
enum class SettingKind : std::uint8_t {
  Count,       // unsigned 16-bit with no range of its own: a count or an index
  RadioGroup,  // the id of the marked button; the group's buttons are low to high
  ScrollBar,   // the position of the scroll bar `control`, whose range is low to high
  CheckBox,    // the check box `control`: 0 clear, 1 ticked; it shows any other value ticked
  TimeField,   // typed into the edit field `control`; OK takes low to high and refuses more
  Text,        // a text of at most `high` characters
  AttrLine,    // the font's numbers and the colour, in the "Attr" line's format
};

// The dialog that shows and stores a setting.
enum class SettingDialog : std::uint8_t { Configuration, TimedText };

// One key of the saver's section. The loader reads the keys in the table's
// order; a stored value outside its range is passed on as it stands, and the
// dialog that shows it decides (ShownValue, Accepted).
struct SettingRow {
  const char* key;  // the key; for PWProtected the text of string `keyString`, which names it at run time
  UINT keyString;   // 0 when `key` itself is the name
  SettingKind kind;
  std::uint16_t low, high;
  std::uint16_t fallback;    // what an absent key reads as (numbers)
  const char* fallbackText;  // what an absent key reads as (texts, the "Attr" line)
  SettingDialog dialog;
  int control;                              // the control that shows it (0 for a radio group)
  std::uint16_t SaverSettings::*number;     // the field of a number
  std::span<char> (*text)(SaverSettings&);  // the buffer of a text
};

namespace setting_table {

using enum SettingKind;
using enum SettingDialog;
using S = SaverSettings;
namespace cfg = config_ids;
namespace tt = timed_text_ids;

constexpr SettingRow Row(const char* key, SettingKind kind, std::uint16_t S::*field, std::uint16_t fallback,
                         std::uint16_t low, std::uint16_t high, SettingDialog dialog, int control = 0,
                         UINT keyString = 0) {
  return {key, keyString, kind, low, high, fallback, nullptr, dialog, control, field, nullptr};
}
// A text of at most `characters` characters (`high`).
constexpr SettingRow TextRow(const char* key, std::span<char> (*buffer)(S&), std::size_t characters,
                             const char* fallback, SettingDialog dialog, int control) {
  return {key,    0,       SettingKind::Text, 0,     static_cast<std::uint16_t>(characters), 0, fallback,
          dialog, control, nullptr,           buffer};
}
constexpr SettingRow AttrRow(const char* key, const char* fallback, SettingDialog dialog, int control) {
  return {key, 0, AttrLine, 0, 0, 0, fallback, dialog, control, nullptr, nullptr};
}
constexpr std::span<char> FaceName(S& s) { return s.Font.lfFaceName; }
constexpr std::span<char> TimedTextBuffer(S& s) { return s.TimedText; }
inline constexpr std::uint16_t kAny = 0xFFFF;

// Every key of the saver's section, in the order the loader reads them.
// MaxStrings 0 (an absent key too) starts the first run. Movement, String,
// FromAmPm and ToAmPm hold the id of the marked button of their group
// (resources/resource_ids.h). DispDur at the end of its slider is one
// session: the first text stays for the whole run.
inline constexpr SettingRow kRows[] = {
    // clang-format off
    //  key            kind        field           default            low                high
    TextRow("Font",   FaceName, sizeof(LOGFONT::lfFaceName) - 1, kDefaultFontFace, Configuration, cfg::kFormatText),
    AttrRow("Attr",   kDefaultAttrLine,                                        Configuration, cfg::kFormatText),
    Row("Elapse",      ScrollBar,  &S::Elapse,      1,                 1,                 50,
        Configuration, cfg::kSpeed),
    Row("PWProtected", CheckBox,   &S::PWProtected, 0,                 0,                 1,
        Configuration, cfg::kPasswordProtected, string_ids::kPwProtectedKey),
    Row("Movement",    RadioGroup, &S::Movement,    kMovementBouncing, kMovementBouncing, kMovementRandom,
        Configuration),
    Row("String",      RadioGroup, &S::String,      kTextAtRandom,     kTextAtRandom,     kTextFixed,
        Configuration),
    Row("MaxStrings",  Count,      &S::MaxStrings,  0,                 0,                 kAny,
        Configuration, cfg::kTextList),
    Row("DispDur",     ScrollBar,  &S::DispDur,     6,                 1,                 120,
        Configuration, cfg::kDuration),
    Row("Selected",    Count,      &S::Selected,    0,                 0,                 kAny,
        Configuration, cfg::kTextList),
    Row("FromHr",      TimeField,  &S::FromHr,      12,                0,                 12,
        TimedText, tt::kFromHour),
    Row("FromMin",     TimeField,  &S::FromMin,     0,                 0,                 59,
        TimedText, tt::kFromMinute),
    Row("ToHr",        TimeField,  &S::ToHr,        1,                 0,                 12,
        TimedText, tt::kToHour),
    Row("ToMin",       TimeField,  &S::ToMin,       0,                 0,                 59,
        TimedText, tt::kToMinute),
    Row("FromAmPm",    RadioGroup, &S::FromAmPm,    kFromAm,           kFromAm,           kFromPm,
        TimedText),
    Row("ToAmPm",      RadioGroup, &S::ToAmPm,      kToPm,             kToAm,             kToPm,
        TimedText),
    Row("Enable",      CheckBox,   &S::Enable,      0,                 0,                 1,
        TimedText, tt::kEnable),
    TextRow("TimedText", TimedTextBuffer, kTimedTextCharacters, "",                      TimedText, tt::kText),
    // clang-format on
};

}  // namespace setting_table

inline constexpr std::span<const SettingRow> kSettings = setting_table::kRows;

// The row of `key`; a key the table lacks does not compile.
consteval const SettingRow& SettingOf(std::string_view key) {
  std::size_t i = 0;
  while (std::string_view(kSettings[i].key) != key) ++i;
  return kSettings[i];
}

// DispDur at the end of its slider: one session.
inline constexpr std::uint16_t kOneSession = SettingOf("DispDur").high;

// What the dialog shows for a stored value: a radio group's default where
// none of its buttons has that id, a check box ticked for any value but 0,
// and every other value as it stands.
constexpr std::uint16_t ShownValue(const SettingRow& row, std::uint16_t stored) {
  switch (row.kind) {
    case SettingKind::RadioGroup: return stored >= row.low && stored <= row.high ? stored : row.fallback;
    case SettingKind::CheckBox: return stored != 0 ? 1 : 0;
    default: return stored;
  }
}
// Whether `value` lies within the row's range.
constexpr bool InRange(const SettingRow& row, UINT value) { return value >= row.low && value <= row.high; }

// The key's name in the file: the text of its string where one names it.
LPCSTR KeyName(const SettingRow& row);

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
// Cuts `text` in place after its first `characters` characters.
void CutToCharacters(char* text, int characters);

// What a dialog tells the user when its write to the settings file failed:
// "Cannot save the settings to <file>: <reason>."
std::string WriteFailureText();
