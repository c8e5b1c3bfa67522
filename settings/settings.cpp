#include "settings/settings.h"

#include <cstdio>

#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "state/saver_state.h"

namespace {

// The sixteen numbers of an "Attr" line as they were read: positions 1 to 5
// and 14 to 16 as ints, 6 to 13 as unsigned.
struct AttrNumbers {
  std::uint32_t value[16];
};

// Reads up to sixteen numbers as the line's format reads them (blanks, an
// optional sign, digits), stopping at the first position that holds none;
// returns how many it read. A number too large for 32 bits keeps its low 32
// bits, so the 16-bit and low-byte rules apply to any value.
int ScanAttrLine(const char* text, AttrNumbers& out) {
  const char* p = text;
  int count = 0;
  while (count < 16) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') break;
    std::uint32_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) number = number * 10u + static_cast<std::uint32_t>(*p - '0');
    out.value[count++] = negative ? 0u - number : number;
  }
  return count;
}

void ApplyDefaultAttr() {
  // Red and green keep what they hold (0 at the first load); the default
  // colour is blue.
  const std::int16_t red = g_Saver.settings.Red;
  const std::int16_t green = g_Saver.settings.Green;
  ApplyAttrLine(kDefaultAttrLine);
  g_Saver.settings.Red = red;
  g_Saver.settings.Green = green;
}

std::uint16_t ReadInt(LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(g_Saver.state.sectionName, key, defaultValue, g_Saver.strings.iniFile);
}

// Whether the key is in the file at all, even with an empty value: no value
// can be a line break, so the default tells.
bool HasKey(LPCSTR section, LPCSTR key) {
  char probe[2];
  return GetPrivateProfileString(section, key, "\n", probe, sizeof probe, g_Saver.strings.iniFile) != 1 ||
         probe[0] != '\n';
}

// First run: the count and the text. A "String0" already there is the
// user's (a hand-edited count that reads as 0) and stays. A run that finds
// the count without the text (an earlier first run cut short by a full
// disk) completes it, so the text is never lost for good.
void CompleteFirstRun() {
  SaverSettings& s = g_Saver.settings;
  LPCSTR section = g_Saver.state.sectionName;
  const bool firstRun = s.MaxStrings == 0;
  if (firstRun || (s.MaxStrings == 1 && !HasKey(section, "String0"))) {
    s.MaxStrings = 1;
    if (firstRun) WriteIntSetting(section, "MaxStrings", 1);
    if (!HasKey(section, "String0"))
      WritePrivateProfileString(section, "String0", kFirstRunText, g_Saver.strings.iniFile);
  }
}

}  // namespace

void ApplyAttrLine(const char* line) {
  AttrNumbers numbers{};
  const int count = ScanAttrLine(line, numbers);
  // Positions the line does not supply: the font keeps the defaults, the
  // colour what it holds.
  AttrNumbers defaults{};
  ScanAttrLine(kDefaultAttrLine, defaults);
  SaverSettings& s = g_Saver.settings;
  auto at = [&](int position) {
    return position <= count ? numbers.value[position - 1] : defaults.value[position - 1];
  };
  auto word = [&](int position) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(position))); };
  auto low = [&](int position) { return static_cast<BYTE>(at(position) & 0xFF); };
  s.Font.lfHeight = word(1);
  s.Font.lfWidth = word(2);
  s.Font.lfEscapement = word(3);
  s.Font.lfOrientation = word(4);
  s.Font.lfWeight = word(5);
  s.Font.lfItalic = low(6);
  s.Font.lfUnderline = low(7);
  s.Font.lfStrikeOut = low(8);
  s.Font.lfCharSet = low(9);
  s.Font.lfOutPrecision = low(10);
  s.Font.lfClipPrecision = low(11);
  s.Font.lfQuality = low(12);
  s.Font.lfPitchAndFamily = low(13);
  if (count >= 14) s.Red = word(14);
  if (count >= 15) s.Green = word(15);
  if (count >= 16) s.Blue = word(16);
}

int FormatAttrLine(char* buffer, std::size_t size, const LOGFONT& font, BYTE red, BYTE green, BYTE blue) {
  const int n =
      std::snprintf(buffer, size, kAttrLineFormat, font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation,
                    font.lfWeight, unsigned{font.lfItalic}, unsigned{font.lfUnderline}, unsigned{font.lfStrikeOut},
                    unsigned{font.lfCharSet}, unsigned{font.lfOutPrecision}, unsigned{font.lfClipPrecision},
                    unsigned{font.lfQuality}, unsigned{font.lfPitchAndFamily}, int{red}, int{green}, int{blue});
  return n < 0 ? 0 : n;
}

void LoadResourceStrings() {
  const HINSTANCE instance = g_Saver.state.instanceHandle;
  ResourceStrings& r = g_Saver.strings;
  LoadString(instance, string_ids::kPwProtectedKey, r.pwProtectedKey, sizeof r.pwProtectedKey);
  LoadString(instance, string_ids::kIniFile, r.iniFile, sizeof r.iniFile);
  LoadString(instance, string_ids::kPasswordSection, r.passwordSection, sizeof r.passwordSection);
  LoadString(instance, string_ids::kPasswordKey, r.passwordKey, sizeof r.passwordKey);
  LoadString(instance, string_ids::kPasswordsDiffer, r.passwordsDiffer, sizeof r.passwordsDiffer);
  LoadString(instance, string_ids::kChangePasswordCaption, r.changePasswordCaption, sizeof r.changePasswordCaption);
  LoadString(instance, string_ids::kOldPasswordWrong, r.oldPasswordWrong, sizeof r.oldPasswordWrong);
  LoadString(instance, string_ids::kPasswordHelpFile, r.passwordHelpFile, sizeof r.passwordHelpFile);
  LoadString(instance, string_ids::kHelpNoMemory, r.helpNoMemory, sizeof r.helpNoMemory);
}

LPCSTR KeyName(const SettingRow& row) {
  return row.keyString == string_ids::kPwProtectedKey ? g_Saver.strings.pwProtectedKey : row.key;
}

void LoadSaverSettings() {
  SaverSettings& s = g_Saver.settings;
  LPCSTR section = g_Saver.state.sectionName;
  LPCSTR file = g_Saver.strings.iniFile;

  for (const SettingRow& row : kSettings) {
    switch (row.kind) {
      case SettingKind::Text: {
        // A text gets the whole of its field: any face the font chooser
        // offers (up to 31 characters) survives a save and a reload.
        const std::span<char> buffer = row.text(s);
        GetPrivateProfileString(section, row.key, row.fallbackText, buffer.data(), static_cast<int>(buffer.size()),
                                file);
        CutToCharacters(buffer.data(), row.high);
        break;
      }
      case SettingKind::AttrLine: {
        char attr[128];
        if (GetPrivateProfileString(section, row.key, "", attr, sizeof attr, file) > 0) {
          ApplyAttrLine(attr);
        } else {
          ApplyDefaultAttr();
        }
        break;
      }
      default:
        s.*row.number = ReadInt(KeyName(row), row.fallback);
        if (row.number == &SaverSettings::MaxStrings) CompleteFirstRun();
        break;
    }
  }
}

void CutToCharacters(char* text, int characters) {
  char* end = text;
  for (int i = 0; i < characters && *end != '\0'; ++i) end = AnsiNext(end);
  *end = '\0';
}

std::string WriteFailureText() {
  const platform::ProfileWriteError error = platform::LastProfileWriteError();
  return "Cannot save the settings to " + platform::Utf8FromText(error.file) + ": " +
         platform::Utf8FromText(error.reason) + ".";
}

void WriteIntSetting(LPCSTR section, LPCSTR key, std::uint16_t value) {
  char text[40];
  wsprintf(text, "%u", unsigned{value});
  WritePrivateProfileString(section, key, text, g_Saver.strings.iniFile);
}
