// The About box: icon at the left, the handed texts and the program line
// beside it, one under the other, and OK centred below. An empty text has
// no control at all, so it takes no room.
#include "platform/orvek/about_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/orvek.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "platform/user/dialog_internal.h"

namespace platform::orvek {

namespace {

constexpr char kCaptionPrefix[] = "About ";

struct Line {
  int id;
  std::string text;
};

BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam != 0) SendDlgItemMessage(dialog, kOrvekAboutIcon, STM_SETICON, static_cast<WPARAM>(lParam), 0);
      return TRUE;
    case WM_COMMAND:
      // OK, and IDCANCEL for Esc and the system menu's Close.
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    default: return FALSE;
  }
}

SIZE Measure(HDC dc, const std::string& text, int maxWidth) {
  RECT r{0, 0, static_cast<std::int16_t>(maxWidth), 0};
  DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return {static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
}

// Centred on the owner's window, or on the screen without one; kept on the
// screen either way.
Rect Place(HWND owner, int width, int height) {
  RECT area{0, 0, static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN)),
            static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN))};
  if (owner != 0 && IsWindow(owner) != 0) GetWindowRect(owner, &area);
  int x = (area.left + area.right - width) / 2;
  int y = (area.top + area.bottom - height) / 2;
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  return {x, y, x + width, y + height};
}

user::DialogPlan Plan(HWND owner, const std::vector<Line>& lines, bool withIcon) {
  HFONT font = user::DialogFont();
  const SIZE base = user::BaseUnitsOf(font);
  const int margin = 2 * base.cx;
  const int gap = base.cy / 3;
  const int iconSize = GetSystemMetrics(SM_CXICON);
  const int maxText = std::max(60 * base.cx, GetSystemMetrics(SM_CXSCREEN) / 2);

  HDC dc = GetDC(0);
  HGDIOBJ oldFont = SelectObject(dc, font);
  std::vector<SIZE> sizes;
  int textWidth = 0;
  for (const Line& line : lines) {
    sizes.push_back(Measure(dc, line.text, maxText));
    textWidth = std::max(textWidth, static_cast<int>(sizes.back().cx));
  }
  SelectObject(dc, oldFont);
  ReleaseDC(0, dc);

  user::DialogPlan plan;
  plan.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  plan.caption = kCaptionPrefix + std::string(LinkedModuleResources().module.displayName);
  const int textLeft = margin + (withIcon ? iconSize + margin : 0);
  if (withIcon) plan.items.push_back({kOrvekAboutIcon, "STATIC", "", SS_ICON, {margin, margin, margin + iconSize, margin + iconSize}});
  int y = margin;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The program's own line stands a little apart from the handed texts.
    if (lines[i].id == kOrvekAboutProgramLine && i > 0) y += base.cy / 2;
    plan.items.push_back({lines[i].id, "STATIC", lines[i].text, SS_LEFT | SS_NOPREFIX,
                          {textLeft, y, textLeft + textWidth, y + sizes[i].cy}});
    y += sizes[i].cy + gap;
  }
  y = std::max(y - gap, withIcon ? margin + iconSize : 0) + margin;
  const int buttonWidth = 10 * base.cx;
  const int buttonHeight = std::max(base.cy + 8, 14 * base.cy / 8);
  const int clientWidth = std::max(textLeft + textWidth + margin, buttonWidth + 2 * margin);
  const int buttonLeft = (clientWidth - buttonWidth) / 2;
  plan.items.push_back({IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                        {buttonLeft, y, buttonLeft + buttonWidth, y + buttonHeight}});
  const int clientHeight = y + buttonHeight + margin;

  RECT frame{0, 0, static_cast<std::int16_t>(clientWidth), static_cast<std::int16_t>(clientHeight)};
  AdjustWindowRectEx(&frame, plan.style, FALSE, WS_EX_DLGMODALFRAME);
  plan.window = Place(owner, frame.right - frame.left, frame.bottom - frame.top);
  return plan;
}

}  // namespace

std::string_view ProgramLine() {
  static const std::string line = std::string(LinkedModuleResources().module.displayName) + ", version " +
                                  LinkedModuleResources().module.version;
  return line;
}

int AboutBox(HWND owner, LPCSTR text1, LPCSTR text2, HICON icon) {
  if (owner != 0 && IsWindow(owner) == 0) owner = 0;
  std::vector<Line> lines;
  if (text1 != nullptr && *text1 != '\0') lines.push_back({kOrvekAboutText, text1});
  if (text2 != nullptr && *text2 != '\0') lines.push_back({kOrvekAboutSecondText, text2});
  lines.push_back({kOrvekAboutProgramLine, std::string(ProgramLine())});
  const user::DialogPlan plan = Plan(owner, lines, icon != 0);
  HWND dialog = user::CreateDialogFromPlan(plan, 0, owner, AboutProc, static_cast<LPARAM>(icon), user::DialogFont(),
                                           false);
  if (dialog == 0) return 0;
  user::RunModalDialog(dialog, owner, MSGF_DIALOGBOX);
  return 1;
}

}  // namespace platform::orvek
