// MessageBox: a real modal dialog laid out for its text, with the icon and
// the buttons its style asks for, centred on the screen.
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/message_box_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/user.h"
#include "platform/user/window_tables.h"

namespace {

constexpr int kIconControl = 0xFFF0;
constexpr int kTextControl = 0xFFFF;

struct Box {
  UINT type = 0;
  HICON icon = 0;
  // Used only when there is no Cancel button; 0 means Esc leaves the box open.
  int escapeId = 0;
  HWND defaultButton = 0;
};

platform::internal::PerWindow<Box>& Boxes() {
  static platform::internal::PerWindow<Box> boxes;
  return boxes;
}

// The box under construction (its window is not known before WM_INITDIALOG).
const Box* g_pending = nullptr;

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      if (g_pending == nullptr) return TRUE;
      // Copied into the table, so the record belongs to the dialog and goes at WM_NCDESTROY.
      Box box = *g_pending;
      if (box.icon != 0) SendDlgItemMessage(dialog, kIconControl, STM_SETICON, box.icon, 0);
      Boxes()[dialog] = box;
      return TRUE;
    }
    case WM_COMMAND: {
      const Box* box = Boxes().Find(dialog);
      if (box == nullptr) return FALSE;
      int id = static_cast<std::int16_t>(wParam);
      // Esc and the close box come as IDCANCEL; with no Cancel button they
      // answer what the style allows, or nothing.
      if (id == IDCANCEL && GetDlgItem(dialog, IDCANCEL) == 0) id = box->escapeId;
      // Taken but not answered: an id without a button cannot end the box.
      if (id == 0 || GetDlgItem(dialog, id) == 0) return TRUE;
      EndDialog(dialog, id);
      return TRUE;
    }
    case WM_NCDESTROY: Boxes().Forget(dialog); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// Measures and lays out the text first, then builds a DialogPlan from the layout, creates the
// dialog and runs it. Returns 0 when the dialog cannot be created, otherwise what RunModalDialog
// returns.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace platform::controls;
  using platform::Rect;
  const std::string body = text != nullptr ? text : "";
  // The same font measures the text and goes to the dialog; with two, lines could break
  // differently from the space laid out for them.
  HFONT font = platform::user::DialogFont();
  HDC dc = GetDC(0);
  HGDIOBJ oldFont = SelectObject(dc, font);
  MessageBoxMetrics metrics;
  SIZE base = platform::user::BaseUnitsOf(font);
  metrics.aveCharWidth = base.cx;
  metrics.charHeight = base.cy;
  metrics.iconSize = GetSystemMetrics(SM_CXICON);
  // Five eighths of the screen: 400 on a width of 640.
  metrics.maxTextWidth = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
  // Uses dc, so LayoutMessageBox has to run before ReleaseDC below. The copy gives DrawText a
  // terminated string, which a string_view does not promise; DT_CALCRECT only computes the
  // rectangle and draws nothing.
  metrics.measure = [dc](std::string_view s, int maxWidth) {
    std::string copy(s);
    RECT r{0, 0, static_cast<std::int16_t>(maxWidth), 0};
    DrawText(dc, copy.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return SIZE{static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
  };
  MessageBoxLayout layout = LayoutMessageBox(body, type, metrics);
  SelectObject(dc, oldFont);
  ReleaseDC(0, dc);

  platform::user::DialogPlan plan;
  plan.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  plan.caption = caption != nullptr ? caption : "Error";
  RECT frame{0, 0, static_cast<std::int16_t>(layout.clientWidth), static_cast<std::int16_t>(layout.clientHeight)};
  // Grows the client size to the window size, so that frame and caption take nothing from the
  // laid-out area. left and top can turn negative, hence the differences below.
  AdjustWindowRectEx(&frame, plan.style, FALSE, WS_EX_DLGMODALFRAME);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  // A box 300 wide on a screen of 640 starts at 170.
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  plan.window = {x, y, x + width, y + height};

  Box box;
  box.type = type;
  box.escapeId = MessageBoxEscapeId(type);
  if (UINT icon = MessageBoxIcon(type); icon != 0 && !layout.icon.empty()) {
    box.icon = LoadIcon(0, MAKEINTRESOURCE(icon));
    plan.items.push_back({kIconControl, "STATIC", "", SS_ICON, layout.icon});
  }
  plan.items.push_back({kTextControl, "STATIC", body, SS_LEFT | SS_NOPREFIX, layout.text});
  std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);
  int def = MessageBoxDefaultIndex(type);
  for (std::size_t i = 0; i < buttons.size() && i < layout.buttons.size(); ++i) {
    DWORD style = (static_cast<int>(i) == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
    // WS_GROUP on the first button alone puts all the buttons in one group, which the arrow keys
    // move through.
    if (i == 0) style |= WS_GROUP;
    plan.items.push_back({buttons[i].id, "BUTTON", buttons[i].caption, style, layout.buttons[i]});
  }

  MessageBeep(type & MB_ICONMASK);
  // Set only around the creation, during which WM_INITDIALOG arrives; box has to be filled in by
  // now.
  g_pending = &box;
  HWND dialog = platform::user::CreateDialogFromPlan(plan, 0, owner, MessageBoxProc, 0, font, false);
  g_pending = nullptr;
  if (dialog == 0) return 0;
  // The focus starts on the default button.
  if (def >= 0 && def < static_cast<int>(buttons.size())) {
    if (HWND b = GetDlgItem(dialog, buttons[static_cast<std::size_t>(def)].id)) {
      if (platform::user::DialogData* d = platform::user::DialogDataOf(dialog)) d->focusSave = b;
    }
  }
  return platform::user::RunModalDialog(dialog, owner, MSGF_MESSAGEBOX);
}
