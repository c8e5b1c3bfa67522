// The configuration dialog: the list of texts, how one is chosen, its
// duration, the movement and its speed, font and colour, and password
// protection. It edits g_Saver.settings in memory and writes its own keys
// only when OK is pressed; the dialogs it opens store theirs themselves.
#include "config/config_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/help_path.h"
#include "password/change_password.h"
#include "platform/commdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/orvek/orvek.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "state/saver_state.h"

namespace {

using namespace config_ids;

constexpr DWORD kConfigHelpContext = 2100;
constexpr char kAboutText[] = "Strolla - The improved Strolla. ";
// The timed-text template is named "TIMEDTEXT"; resource names are found
// without regard to case.
constexpr char kTimedTextTemplate[] = "TimedText";

constexpr const SettingRow& kMovement = SettingOf("Movement");
constexpr const SettingRow& kTextChoice = SettingOf("String");
constexpr const SettingRow& kSpeedRow = SettingOf("Elapse");
constexpr const SettingRow& kDurationRow = SettingOf("DispDur");

COLORREF PackedColour() {
  const SaverSettings& s = g_Saver.settings;
  return RGB(static_cast<BYTE>(s.Red), static_cast<BYTE>(s.Green), static_cast<BYTE>(s.Blue));
}

void TextKey(char* key, unsigned index) { wsprintf(key, "String%u", index); }

// A number of the saver's section, as WriteIntSetting writes it.
platform::ProfileString IntSetting(LPCSTR key, std::uint16_t value) {
  return {g_Saver.state.sectionName, key, std::to_string(unsigned{value})};
}

HWND TextList(HWND dialog) { return GetDlgItem(dialog, kTextList); }

void FillTextList(HWND dialog) {
  const SaverSettings& s = g_Saver.settings;
  for (unsigned i = 0; i < s.MaxStrings; ++i) {
    char key[16];
    char text[kTextBufferSize];
    TextKey(key, i);
    GetPrivateProfileString(g_Saver.state.sectionName, key, "", text, sizeof text, g_Saver.strings.iniFile);
    CutToCharacters(text, kTextCharacters);
    SendMessage(TextList(dialog), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// A stored value that no button of the set-up dialogs shows (a damaged or
// hand-edited file) is taken as the button's default, so that OK stores
// what the dialog showed. Protection and the timed text are on wherever a
// non-zero value is read, so such a value shows as ticked.
void TakeShowableValues() {
  SaverSettings& s = g_Saver.settings;
  for (const SettingRow& row : kSettings)
    if (row.number != nullptr) s.*row.number = ShownValue(row, s.*row.number);
}

void ShowChoice(HWND dialog, const SettingRow& group) {
  CheckRadioButton(dialog, group.low, group.high, g_Saver.settings.*group.number);
}

void ShowScrollBar(HWND dialog, const SettingRow& row) {
  HWND bar = GetDlgItem(dialog, row.control);
  SetScrollRange(bar, SB_CTL, row.low, row.high, TRUE);
  SetScrollPos(bar, SB_CTL, g_Saver.settings.*row.number, TRUE);
}

BOOL Initialise(HWND dialog) {
  LoadResourceStrings();
  LoadSaverSettings();
  TakeShowableValues();
  const SaverSettings& s = g_Saver.settings;
  ShowChoice(dialog, kMovement);
  ShowChoice(dialog, kTextChoice);
  ShowScrollBar(dialog, kSpeedRow);
  ShowScrollBar(dialog, kDurationRow);
  SendDlgItemMessage(dialog, kPasswordProtected, BM_SETCHECK, s.PWProtected, 0);
  g_Saver.configDialog.chooseFont.rgbColors = PackedColour();
  FillTextList(dialog);
  // Beyond the list LB_SETCURSEL selects nothing, and OK then asks for a text.
  if (s.String == kTextFixed) SendMessage(TextList(dialog), LB_SETCURSEL, s.Selected, 0);
  g_Saver.configDialog.setPasswordButton = GetDlgItem(dialog, kSetPassword);
  EnableWindow(g_Saver.configDialog.setPasswordButton, s.PWProtected != 0 ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, kDelete), FALSE);
  EnableWindow(GetDlgItem(dialog, kAdd), FALSE);
  g_Saver.configDialog.okButton = GetDlgItem(dialog, IDOK);
  return TRUE;
}

// The list's texts as "String0" onwards, then their count. Keys beyond the
// new count stay in the file, unread. The list holds at most 65,535 texts,
// so the count always fits its 16 bits.
void AddTexts(HWND dialog, std::vector<platform::ProfileString>& keys) {
  SaverSettings& s = g_Saver.settings;
  const auto count = static_cast<int>(SendMessage(TextList(dialog), LB_GETCOUNT, 0, 0));
  s.MaxStrings = static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
  keys.reserve(keys.size() + s.MaxStrings + 1u);
  for (unsigned i = 0; i < s.MaxStrings; ++i) {
    char key[16];
    char text[kTextBufferSize] = {};
    TextKey(key, i);
    SendMessage(TextList(dialog), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    keys.push_back({g_Saver.state.sectionName, key, text});
  }
  keys.push_back(IntSetting("MaxStrings", s.MaxStrings));
}

BOOL Confirm(HWND dialog) {
  SaverSettings& s = g_Saver.settings;
  // Every key of the dialog goes into the file in one write, in this order.
  std::vector<platform::ProfileString> keys;
  if (s.String == kTextFixed) {
    const auto selected = static_cast<int>(SendMessage(TextList(dialog), LB_GETCURSEL, 0, 0));
    if (selected == LB_ERR) {
      MessageBox(dialog, "A string must be selected", "Error", MB_ICONEXCLAMATION);
      return FALSE;
    }
    s.Selected = static_cast<std::uint16_t>(selected);
    keys.push_back(IntSetting("Selected", s.Selected));
  }
  s.Elapse = static_cast<std::uint16_t>(GetScrollPos(GetDlgItem(dialog, kSpeed), SB_CTL));
  s.DispDur = static_cast<std::uint16_t>(GetScrollPos(GetDlgItem(dialog, kDuration), SB_CTL));
  s.PWProtected = IsDlgButtonChecked(dialog, kPasswordProtected);
  keys.push_back(IntSetting("Elapse", s.Elapse));
  keys.push_back(IntSetting("DispDur", s.DispDur));
  keys.push_back(IntSetting(g_Saver.strings.pwProtectedKey, s.PWProtected));

  const COLORREF colour = g_Saver.configDialog.chooseFont.rgbColors;
  char attr[128];
  FormatAttrLine(attr, sizeof attr, s.Font, GetRValue(colour), GetGValue(colour), GetBValue(colour));
  keys.push_back({g_Saver.state.sectionName, "Attr", attr});
  keys.push_back({g_Saver.state.sectionName, "Font", s.Font.lfFaceName});
  keys.push_back(IntSetting("Movement", s.Movement));
  keys.push_back(IntSetting("String", s.String));
  AddTexts(dialog, keys);
  // A write that failed leaves the file as it was; the dialog stays, so
  // that the user can try again or cancel.
  if (!platform::WritePrivateProfileStrings(keys, g_Saver.strings.iniFile)) {
    MessageBox(dialog, WriteFailureText().c_str(), "Error", MB_ICONEXCLAMATION);
    return FALSE;
  }
  EndDialog(dialog, TRUE);
  return TRUE;
}

void FormatText(HWND dialog) {
  SaverSettings& s = g_Saver.settings;
  CHOOSEFONT& cf = g_Saver.configDialog.chooseFont;
  cf = CHOOSEFONT{};
  cf.lStructSize = sizeof(CHOOSEFONT);
  cf.hwndOwner = dialog;
  cf.lpLogFont = &s.Font;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  cf.rgbColors = PackedColour();
  cf.nFontType = SCREEN_FONTTYPE;
  ChooseFont(&cf);
  // A cancelled chooser leaves the colour as primed, so this changes nothing then.
  s.Red = GetRValue(cf.rgbColors);
  s.Green = GetGValue(cf.rgbColors);
  s.Blue = GetBValue(cf.rgbColors);
}

// Runs a dialog owned by this one; false when its procedure cannot be
// bound (nothing is shown then).
bool RunNested(HWND dialog, DLGPROC procedure, LPCSTR templateName) {
  const HINSTANCE instance = g_Saver.state.instanceHandle;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance);
  if (proc == nullptr) return false;
  DialogBox(instance, templateName, dialog, reinterpret_cast<DLGPROC>(proc));
  FreeProcInstance(proc);
  return true;
}

void SetPassword(HWND dialog) {
  if (RunNested(dialog, DLGCHANGEPASSWORD, MAKEINTRESOURCE(template_ids::kChangePassword)))
    SendMessage(dialog, WM_NEXTDLGCTL, g_Saver.configDialog.okButton, 1);
}

void ShowAbout(HWND dialog) {
  const HINSTANCE library = LoadLibrary(platform::kOrvekModuleName);
  if (library < HINSTANCE_ERROR) return;
  auto about = reinterpret_cast<platform::OrvekAboutProc>(
      GetProcAddress(library, MAKEINTRESOURCE(platform::kOrvekAboutOrdinal)));
  if (about != nullptr)
    about(dialog, kAboutText, "", LoadIcon(g_Saver.state.instanceHandle, MAKEINTRESOURCE(kProgramIconId)));
  FreeLibrary(library);
}

void TogglePasswordProtected(HWND dialog) {
  SaverSettings& s = g_Saver.settings;
  s.PWProtected ^= 1;
  CheckDlgButton(dialog, kPasswordProtected, s.PWProtected);
  EnableWindow(g_Saver.configDialog.setPasswordButton, s.PWProtected != 0 ? TRUE : FALSE);
}

void EditTextChanged(HWND dialog) {
  char text[kTextBufferSize];
  GetDlgItemText(dialog, kEditText, text, sizeof text);
  EnableWindow(GetDlgItem(dialog, kAdd), text[0] != '\0' ? TRUE : FALSE);
}

void AddText(HWND dialog) {
  char text[kTextBufferSize];
  GetDlgItemText(dialog, kEditText, text, sizeof text);
  CutToCharacters(text, kTextCharacters);
  SendMessage(TextList(dialog), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void DeleteText(HWND dialog) {
  const auto selected = static_cast<int>(SendMessage(TextList(dialog), LB_GETCURSEL, 0, 0));
  if (selected != LB_ERR) SendMessage(TextList(dialog), LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
}

// Marks the pressed button of its group, whose setting becomes its id.
void Choose(HWND dialog, const SettingRow& group, WPARAM id) {
  CheckRadioButton(dialog, group.low, group.high, id);
  g_Saver.settings.*group.number = static_cast<std::uint16_t>(id);
}

BOOL Command(HWND dialog, WPARAM id, WORD notification) {
  for (const SettingRow* group : {&kMovement, &kTextChoice}) {
    if (InRange(*group, id)) {
      Choose(dialog, *group, id);
      return FALSE;
    }
  }
  switch (id) {
    case IDOK: return Confirm(dialog);
    case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
    case kPasswordProtected: TogglePasswordProtected(dialog); break;
    case kSetPassword: SetPassword(dialog); break;
    case kHelp:
      BuildHelpPath(g_Saver.HelpPath);
      WinHelp(dialog, g_Saver.HelpPath, HELP_CONTEXT, kConfigHelpContext);
      break;
    case kFormatText: FormatText(dialog); break;
    case kAbout: ShowAbout(dialog); break;
    case kTextList:
      if (notification == LBN_SELCHANGE) EnableWindow(GetDlgItem(dialog, kDelete), TRUE);
      break;
    case kEditText: EditTextChanged(dialog); break;
    case kAdd: AddText(dialog); break;
    case kDelete: DeleteText(dialog); break;
    case kTimedText: RunNested(dialog, TIMEDTEXT, kTimedTextTemplate); break;
    default: break;
  }
  return FALSE;
}

// Both scroll bars: line steps of 1, page steps of 2, the thumb followed
// while it is dragged, and the result kept within the bar's range.
void Scroll(WORD code, WORD thumb, HWND bar) {
  const auto current = static_cast<std::int16_t>(GetScrollPos(bar, SB_CTL));
  int min = 0;
  int max = 0;
  GetScrollRange(bar, SB_CTL, &min, &max);
  std::int16_t pos = current;
  switch (code) {
    case SB_LINELEFT: pos = static_cast<std::int16_t>(pos - 1); break;
    case SB_LINERIGHT: pos = static_cast<std::int16_t>(pos + 1); break;
    case SB_PAGELEFT: pos = static_cast<std::int16_t>(pos - 2); break;
    case SB_PAGERIGHT: pos = static_cast<std::int16_t>(pos + 2); break;
    case SB_THUMBTRACK: pos = static_cast<std::int16_t>(thumb); break;
    default: break;
  }
  if (pos > static_cast<std::int16_t>(max)) pos = static_cast<std::int16_t>(max);
  if (pos < static_cast<std::int16_t>(min)) pos = static_cast<std::int16_t>(min);
  if (pos != current) SetScrollPos(bar, SB_CTL, pos, TRUE);
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return Initialise(dialog);
    case WM_COMMAND: return Command(dialog, wParam, HIWORD(lParam));
    case WM_HSCROLL: Scroll(wParam, LOWORD(lParam), HIWORD(lParam)); return FALSE;
    default: return FALSE;
  }
}
