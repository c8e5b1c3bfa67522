// The About box: a dialog template of its own with a control for each thing
// there is to show (an empty text has none, so it takes no room), laid out
// at WM_INITDIALOG for the texts with the dialog's font: the icon at the
// left, the texts and the program line beside it one under the other, OK
// centred below, the whole centred on the owner.
#include "platform/orvek/about_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dialog_template.h"
#include "platform/kernel/resources.h"
#include "platform/orvek/orvek.h"
#include "platform/user/user.h"

namespace platform::orvek {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int kTextIds[] = {kOrvekAboutText, kOrvekAboutSecondText, kOrvekAboutProgramLine};

DialogItemTemplate Item(int id, const char* className, const char* text, DWORD style) {
  return {static_cast<std::int16_t>(id), className, text, style, 0, 0, 0, 0};
}

SIZE Measure(HDC dc, HWND control, int maxWidth) {
  char text[512] = {};
  GetWindowText(control, text, sizeof text);
  RECT r{0, 0, static_cast<std::int16_t>(maxWidth), 0};
  DrawText(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return {static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
}

// Centred on the owner's window, or on the screen without one; kept on the
// screen either way.
POINT Centre(HWND owner, int width, int height) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT area{0, 0, static_cast<std::int16_t>(screenWidth), static_cast<std::int16_t>(screenHeight)};
  if (owner != 0) GetWindowRect(owner, &area);
  const int x = std::clamp((area.left + area.right - width) / 2, 0, std::max(0, screenWidth - width));
  const int y = std::clamp((area.top + area.bottom - height) / 2, 0, std::max(0, screenHeight - height));
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

void LayOut(HWND dialog) {
  HWND ok = GetDlgItem(dialog, IDOK);
  HDC dc = GetDC(dialog);
  HGDIOBJ oldFont = SelectObject(dc, static_cast<HFONT>(SendMessage(ok, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const int ave = std::max<int>(1, tm.tmAveCharWidth);
  const int line = std::max<int>(1, tm.tmHeight);
  const int margin = 2 * ave;
  const int gap = line / 3;
  const int maxText = std::max(60 * ave, GetSystemMetrics(SM_CXSCREEN) / 2);

  HWND icon = GetDlgItem(dialog, kOrvekAboutIcon);
  const int iconSize = GetSystemMetrics(SM_CXICON);
  const int textLeft = margin + (icon != 0 ? iconSize + margin : 0);
  if (icon != 0) MoveWindow(icon, margin, margin, iconSize, iconSize, FALSE);
  int textWidth = 0;
  for (int id : kTextIds)
    if (HWND c = GetDlgItem(dialog, id)) textWidth = std::max<int>(textWidth, Measure(dc, c, maxText).cx);
  int y = margin;
  bool first = true;
  for (int id : kTextIds) {
    HWND c = GetDlgItem(dialog, id);
    if (c == 0) continue;
    // The program's own line stands a little apart from the handed texts.
    if (id == kOrvekAboutProgramLine && !first) y += line / 2;
    const int height = Measure(dc, c, maxText).cy;
    MoveWindow(c, textLeft, y, textWidth, height, FALSE);
    y += height + gap;
    first = false;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(dialog, dc);

  y = std::max(y - gap, icon != 0 ? margin + iconSize : 0) + margin;
  const int buttonWidth = 10 * ave;
  const int buttonHeight = std::max(line + 8, 14 * line / 8);
  const int clientWidth = std::max(textLeft + textWidth + margin, buttonWidth + 2 * margin);
  MoveWindow(ok, (clientWidth - buttonWidth) / 2, y, buttonWidth, buttonHeight, FALSE);
  RECT frame{0, 0, static_cast<std::int16_t>(clientWidth), static_cast<std::int16_t>(y + buttonHeight + margin)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const POINT at = Centre(GetWindow(dialog, GW_OWNER), width, height);
  MoveWindow(dialog, at.x, at.y, width, height, FALSE);
}

BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam != 0) SendDlgItemMessage(dialog, kOrvekAboutIcon, STM_SETICON, static_cast<WPARAM>(lParam), 0);
      LayOut(dialog);
      return TRUE;
    case WM_COMMAND:
      // OK, and IDCANCEL for Esc and the system menu's Close.
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

std::string_view ProgramLine() {
  static const std::string line =
      std::string(LinkedModuleResources().module.displayName) + ", version " + LinkedModuleResources().module.version;
  return line;
}

int AboutBox(HWND owner, LPCSTR text, LPCSTR secondText, HICON icon) {
  if (owner != 0 && IsWindow(owner) == 0) owner = 0;
  const std::string caption = "About " + std::string(LinkedModuleResources().module.displayName);
  const std::string programLine(ProgramLine());
  // Sizes and places are made at WM_INITDIALOG; the template only says
  // which controls there are.
  std::vector<DialogItemTemplate> items;
  if (icon != 0) items.push_back(Item(kOrvekAboutIcon, "STATIC", "", SS_ICON));
  if (text != nullptr && *text != '\0') items.push_back(Item(kOrvekAboutText, "STATIC", text, SS_LEFT | SS_NOPREFIX));
  if (secondText != nullptr && *secondText != '\0')
    items.push_back(Item(kOrvekAboutSecondText, "STATIC", secondText, SS_LEFT | SS_NOPREFIX));
  items.push_back(Item(kOrvekAboutProgramLine, "STATIC", programLine.c_str(), SS_LEFT | SS_NOPREFIX));
  items.push_back(Item(IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
  DialogTemplate t{};
  t.style = kStyle;
  t.caption = caption.c_str();
  t.pointSize = 8;
  t.faceName = "MS Sans Serif";
  t.items = items;
  const int result = DialogBoxIndirectParam(0, &t, owner, AboutProc, static_cast<LPARAM>(icon));
  return result > 0 ? 1 : 0;
}

}  // namespace platform::orvek
