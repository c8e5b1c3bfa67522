// The timed-text dialog: one extra text and the time of day during which
// it is shown. It works on the settings the configuration dialog loaded and
// writes its eight keys at its own OK.
#include "config/config_dialog.h"

#include <iterator>
#include <string>
#include <utility>

#include "config/help_path.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "state/saver_state.h"

namespace {

using namespace timed_text_ids;

constexpr DWORD kTimedTextHelpContext = 2000;

constexpr const SettingRow& kFromAmPmRow = SettingOf("FromAmPm");
constexpr const SettingRow& kToAmPmRow = SettingOf("ToAmPm");
constexpr const SettingRow& kEnableRow = SettingOf("Enable");
// The time fields in the order OK reads them.
constexpr const SettingRow* kTimeRows[] = {&SettingOf("FromHr"), &SettingOf("FromMin"), &SettingOf("ToHr"),
                                           &SettingOf("ToMin")};
constexpr char kErrorCaption[] = "Kestrune - Error";

// Minutes below 10 with their leading zero, as a clock shows them.
void ShowMinutes(HWND dialog, int id, std::uint16_t minutes) {
  if (minutes < 10) {
    char text[8];
    wsprintf(text, "0%u", unsigned{minutes});
    SetDlgItemText(dialog, id, text);
  } else {
    SetDlgItemInt(dialog, id, minutes, FALSE);
  }
}

BOOL Initialise(HWND dialog) {
  const SaverSettings& s = g_Saver.settings;
  SetDlgItemText(dialog, kText, s.TimedText);
  SetDlgItemInt(dialog, kFromHour, s.FromHr, FALSE);
  ShowMinutes(dialog, kFromMinute, s.FromMin);
  SetDlgItemInt(dialog, kToHour, s.ToHr, FALSE);
  ShowMinutes(dialog, kToMinute, s.ToMin);
  // A stored choice that neither button of its pair shows (a damaged or
  // hand-edited file) starts as the pair's default, so that OK stores what
  // the dialog showed.
  TimedTextState& t = g_Saver.timedText;
  t.toAmPm = ShownValue(kToAmPmRow, s.ToAmPm);
  t.fromAmPm = ShownValue(kFromAmPmRow, s.FromAmPm);
  CheckRadioButton(dialog, kFromAmPmRow.low, kFromAmPmRow.high, t.fromAmPm);
  CheckRadioButton(dialog, kToAmPmRow.low, kToAmPmRow.high, t.toAmPm);
  // The saver shows the timed text for any value but 0: so does the box.
  CheckDlgButton(dialog, kEnable, ShownValue(kEnableRow, s.Enable));
  // No focus on the text field: that would tick the check box.
  return FALSE;
}

BOOL Confirm(HWND dialog) {
  SaverSettings& s = g_Saver.settings;
  // Taken over before the times are tested: a refused OK keeps them in memory.
  s.FromAmPm = g_Saver.timedText.fromAmPm;
  s.ToAmPm = g_Saver.timedText.toAmPm;
  // An empty field, or one that holds no number, reads as 0.
  UINT times[std::size(kTimeRows)];
  bool accepted = true;
  for (std::size_t i = 0; i < std::size(kTimeRows); ++i) {
    times[i] = GetDlgItemInt(dialog, kTimeRows[i]->control, nullptr, FALSE);
    accepted = accepted && InRange(*kTimeRows[i], times[i]);
  }
  if (!accepted) {
    MessageBox(dialog, "One of the times you have entered is invalid.", kErrorCaption, MB_ICONEXCLAMATION);
    return FALSE;
  }
  for (std::size_t i = 0; i < std::size(kTimeRows); ++i) s.*kTimeRows[i]->number = static_cast<std::uint16_t>(times[i]);
  s.Enable = IsDlgButtonChecked(dialog, kEnable);
  // As many characters as the loader reads back, so a stored text survives whole.
  GetDlgItemText(dialog, kText, s.TimedText, sizeof s.TimedText);
  CutToCharacters(s.TimedText, kTimedTextCharacters);
  CutToCharacters(s.TimedText, kTimedTextCharacters);

  // The eight keys go into the file in one write.
  LPCSTR section = g_Saver.state.sectionName;
  auto number = [&](LPCSTR key, std::uint16_t value) {
    return platform::ProfileString{section, key, std::to_string(unsigned{value})};
  };
  const platform::ProfileString keys[] = {
      {section, "TimedText", s.TimedText},
      number("FromAmPm", s.FromAmPm),
      number("ToAmPm", s.ToAmPm),
      number("FromHr", s.FromHr),
      number("FromMin", s.FromMin),
      number("ToHr", s.ToHr),
      number("ToMin", s.ToMin),
      number("Enable", s.Enable),
  };
  // A write that failed leaves the file as it was; the dialog stays.
  if (!platform::WritePrivateProfileStrings(keys, g_Saver.strings.iniFile)) {
    MessageBox(dialog, WriteFailureText().c_str(), kErrorCaption, MB_ICONEXCLAMATION);
    return FALSE;
  }
  EndDialog(dialog, TRUE);
  return TRUE;
}

BOOL Command(HWND dialog, WPARAM id, WORD notification) {
  // The am/pm pairs mark the pressed button; OK takes the working copies over.
  TimedTextState& t = g_Saver.timedText;
  const std::pair<const SettingRow*, std::uint16_t*> pairs[] = {{&kFromAmPmRow, &t.fromAmPm}, {&kToAmPmRow, &t.toAmPm}};
  for (const auto& [group, copy] : pairs) {
    if (InRange(*group, id)) {
      CheckRadioButton(dialog, group->low, group->high, id);
      *copy = static_cast<std::uint16_t>(id);
      return FALSE;
    }
  }
  switch (id) {
    case IDOK: return Confirm(dialog);
    case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
    case kText:
      if (notification == EN_SETFOCUS) CheckDlgButton(dialog, kEnable, 1);
      break;
    case kHelp:
      BuildHelpPath(g_Saver.HelpPath);
      WinHelp(dialog, g_Saver.HelpPath, HELP_CONTEXT, kTimedTextHelpContext);
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

BOOL TIMEDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return Initialise(dialog);
    case WM_COMMAND: return Command(dialog, wParam, HIWORD(lParam));
    default: return FALSE;
  }
}
