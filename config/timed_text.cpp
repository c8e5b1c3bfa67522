// The timed-text dialog: one extra text and the time of day during which
// it is shown. It works on the settings the configuration dialog loaded and
// writes its eight keys at its own OK.
#include <string>

#include "config/config_dialog.h"
#include "config/help_path.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "state/help_call.h"
#include "state/saver_state.h"

TimedTextState g_TimedText{};

namespace {

using namespace timed_text_ids;

constexpr DWORD kTimedTextHelpContext = 2000;
constexpr UINT kLastHour = 12;
constexpr UINT kLastMinute = 59;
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
  const SaverSettings& s = g_SaverSettings;
  SetDlgItemText(dialog, kText, s.TimedText);
  SetDlgItemInt(dialog, kFromHour, s.FromHr, FALSE);
  ShowMinutes(dialog, kFromMinute, s.FromMin);
  SetDlgItemInt(dialog, kToHour, s.ToHr, FALSE);
  ShowMinutes(dialog, kToMinute, s.ToMin);
  // A stored choice that neither button of its pair shows (a damaged or
  // hand-edited file) starts as the pair's default, so that OK stores what
  // the dialog showed.
  g_TimedText.toAmPm = s.ToAmPm == kToAm || s.ToAmPm == kToPm ? s.ToAmPm : kToPm;
  g_TimedText.fromAmPm = s.FromAmPm == kFromAm || s.FromAmPm == kFromPm ? s.FromAmPm : kFromAm;
  CheckRadioButton(dialog, kFromAm, kFromPm, g_TimedText.fromAmPm);
  CheckRadioButton(dialog, kToAm, kToPm, g_TimedText.toAmPm);
  CheckDlgButton(dialog, kEnable, s.Enable);
  // No focus on the text field: that would tick the check box.
  return FALSE;
}

BOOL Confirm(HWND dialog) {
  SaverSettings& s = g_SaverSettings;
  // Taken over before the times are tested: a refused OK keeps them in memory.
  s.FromAmPm = g_TimedText.fromAmPm;
  s.ToAmPm = g_TimedText.toAmPm;
  // An empty field, or one that holds no number, reads as 0.
  const UINT fromHour = GetDlgItemInt(dialog, kFromHour, nullptr, FALSE);
  const UINT fromMinute = GetDlgItemInt(dialog, kFromMinute, nullptr, FALSE);
  const UINT toHour = GetDlgItemInt(dialog, kToHour, nullptr, FALSE);
  const UINT toMinute = GetDlgItemInt(dialog, kToMinute, nullptr, FALSE);
  if (fromHour > kLastHour || fromMinute > kLastMinute || toHour > kLastHour || toMinute > kLastMinute) {
    MessageBox(dialog, "One of the times you have entered is invalid.", kErrorCaption, MB_ICONEXCLAMATION);
    return FALSE;
  }
  s.FromHr = fromHour;
  s.FromMin = fromMinute;
  s.ToHr = toHour;
  s.ToMin = toMinute;
  s.Enable = IsDlgButtonChecked(dialog, kEnable);
  // As many characters as the loader reads back, so a stored text survives whole.
  GetDlgItemText(dialog, kText, s.TimedText, sizeof s.TimedText);

  // The eight keys go into the file in one write.
  LPCSTR section = g_SaverState.sectionName;
  auto number = [&](LPCSTR key, std::uint16_t value) {
    return platform::ProfileString{section, key, std::to_string(unsigned{value})};
  };
  const platform::ProfileString keys[] = {
      {section, "TimedText", s.TimedText}, number("FromAmPm", s.FromAmPm), number("ToAmPm", s.ToAmPm),
      number("FromHr", s.FromHr),          number("FromMin", s.FromMin),   number("ToHr", s.ToHr),
      number("ToMin", s.ToMin),            number("Enable", s.Enable),
  };
  // A write that failed leaves the file as it was; the dialog stays.
  if (!platform::WritePrivateProfileStrings(keys, g_ResourceStrings.iniFile)) {
    MessageBox(dialog, WriteFailureText().c_str(), kErrorCaption, MB_ICONEXCLAMATION);
    return FALSE;
  }
  EndDialog(dialog, TRUE);
  return TRUE;
}

BOOL Command(HWND dialog, WPARAM id, WORD notification) {
  switch (id) {
    case IDOK: return Confirm(dialog);
    case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
    case kText:
      if (notification == EN_SETFOCUS) CheckDlgButton(dialog, kEnable, 1);
      break;
    case kHelp:
      BuildHelpPath(HelpPath);
      g_WinHelp(dialog, HelpPath, HELP_CONTEXT, kTimedTextHelpContext);
      break;
    case kFromAm:
    case kFromPm:
      CheckRadioButton(dialog, kFromAm, kFromPm, id);
      g_TimedText.fromAmPm = id;
      break;
    case kToAm:
    case kToPm:
      CheckRadioButton(dialog, kToAm, kToPm, id);
      g_TimedText.toAmPm = id;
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
