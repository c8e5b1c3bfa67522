// The dialog keyboard: Tab and Shift+Tab over the tab stops, arrows within
// a group, Enter for the default (or focused) push button, Esc for Cancel,
// mnemonics with and without Alt; and the default push button's look
// following the focus.
#include <cctype>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/controls/controls.h"
#include "platform/controls/mnemonic.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/menu.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

// Gives dialogs their keyboard. IsDialogMessage offers key messages to HandleKey, which moves the
// focus, sends a command or picks a control by mnemonic, and it dispatches whatever HandleKey
// declines. Each control's WM_GETDLGCODE answer decides which keys it keeps and how it is treated.
// Focus changes made here go through DialogSetFocus, which records the control in the dialog's
// data and has UpdateDefaultLook move the default button's look. Controls are walked in window
// order, which is thus also the order of Tab and the arrows.
std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool Usable(HWND c) { return IsWindowVisible(c) != 0 && IsWindowEnabled(c) != 0; }

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The class name is folded to upper case before comparing, so name must be given in upper case.
bool IsClass(HWND hwnd, const char* name) {
  char buffer[32];
  GetClassName(hwnd, buffer, sizeof buffer);
  return UpperCp1252(buffer) == name;
}

bool IsGroupBox(HWND c) { return IsClass(c, "BUTTON") && (StyleOf(c) & 0x0F) == BS_GROUPBOX; }

std::string TextOf(HWND c) {
  int n = GetWindowTextLength(c);
  // One extra character for the terminator that GetWindowText writes; the resize below drops it
  // again.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowText(c, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(0, n)));
  return s;
}

// A click as the mouse would give it, so that the control changes its own
// state and notifies the dialog itself.
void ClickControl(HWND c) {
  SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  // The press alone may have made the dialog destroy the control.
  if (IsWindow(c)) SendMessage(c, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

// The control that a static label or a group box names: the next one that
// can take the focus.
HWND LabelledControl(HWND dialog, HWND label) {
  // The search does not wrap: a label with no usable control after it gives 0, and its mnemonic
  // then moves nothing.
  std::vector<HWND> all = Controls(dialog);
  bool after = false;
  for (HWND c : all) {
    if (c == label) {
      after = true;
      continue;
    }
    if (!after || !Usable(c)) continue;
    if ((DialogCodeOf(c) & DLGC_STATIC) != 0 || IsGroupBox(c)) continue;
    return c;
  }
  return 0;
}

// A label passes the focus on to the control it names, a push button sends its command without
// taking the focus, and anything else takes the focus. Check boxes and radio buttons are clicked
// as well.
void ChooseByMnemonic(HWND dialog, HWND c) {
  UINT code = DialogCodeOf(c);
  if ((code & DLGC_STATIC) != 0 || IsGroupBox(c)) {
    if (HWND target = LabelledControl(dialog, c)) DialogSetFocus(dialog, target);
    return;
  }
  if (IsPushButton(code)) {
    SendDialogCommand(dialog, GetDlgCtrlID(c));
    return;
  }
  DialogSetFocus(dialog, c);
  if ((code & DLGC_BUTTON) != 0 || IsClass(c, "BUTTON")) ClickControl(c);
}

// The next control (after the focus, wrapping) whose '&' character is `ch`.
bool Mnemonic(HWND dialog, char32_t ch) {
  if (ch == 0) return false;
  const char32_t wanted = UpperChar(ch);
  std::vector<HWND> all = Controls(dialog);
  if (all.empty()) return false;
  // The search begins just after the focus: with five controls and the focus on index 2, the order
  // is 3, 4, 0, 1, 2. Pressing the same letter again thus moves on among controls that share it.
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == GetFocus()) start = i + 1;
  for (std::size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(start + k) % all.size()];
    if (!Usable(c)) continue;
    // With SS_NOPREFIX an '&' is ordinary text, not a mnemonic mark.
    if (IsClass(c, "STATIC") && (StyleOf(c) & SS_NOPREFIX) != 0) continue;
    // The text of these is content, not a label, so an '&' in it means nothing.
    if (IsClass(c, "EDIT") || IsClass(c, "LISTBOX") || IsClass(c, "COMBOBOX") || IsClass(c, "SCROLLBAR")) continue;
    if (controls::MnemonicOf(TextOf(c)) == wanted) {
      ChooseByMnemonic(dialog, c);
      return true;
    }
  }
  return false;
}

// Arrows onto a radio button choose it, as a click would.
void ArrowInto(HWND dialog, HWND target) {
  DialogSetFocus(dialog, target);
  // Taking the focus may already have checked the button; a click then would notify the dialog a
  // second time.
  if ((DialogCodeOf(target) & DLGC_RADIOBUTTON) != 0 && SendMessage(target, BM_GETCHECK, 0, 0) == 0)
    ClickControl(target);
}

constexpr std::uint32_t kAltBit = 1u << 29;

// True means that the key is used up; false makes IsDialogMessage translate and dispatch it as
// usual.
bool HandleKey(HWND dialog, MSG& msg) {
  HWND focus = GetFocus();
  // 0 when the message went to the dialog itself; the code is then 0 too, and no control can claim
  // the key.
  HWND control = IsChild(dialog, msg.hwnd) ? msg.hwnd : 0;
  UINT code = control != 0 ? DialogCodeOf(control, &msg) : 0;
  if ((code & DLGC_WANTMESSAGE) != 0) return false;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (msg.message) {
    case WM_KEYDOWN:
      switch (msg.wParam) {
        case VK_TAB: {
          if ((code & DLGC_WANTTAB) != 0) return false;
          HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE);
          if (next != 0) DialogSetFocus(dialog, next);
          return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if ((code & DLGC_WANTARROWS) != 0 || control == 0) return false;
          bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, control, back ? TRUE : FALSE);
          // With nowhere else to go in the group the key is still used up, so the control does not
          // see it.
          if (next != 0 && next != control) ArrowInto(dialog, next);
          return true;
        }
        case VK_RETURN: {
          // A focused push button comes first, then the default id that the dialog reports. IDOK
          // remains when it reports none.
          int id = IDOK;
          if (control != 0 && IsPushButton(code)) {
            id = GetDlgCtrlID(control);
          } else {
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) id = static_cast<std::int16_t>(LOWORD(def));
          }
          SendDialogCommand(dialog, id);
          return true;
        }
        case VK_ESCAPE:
          if (ctrl) {
            PostMessage(dialog, WM_SYSCOMMAND, SC_TASKLIST, 0);
            return true;
          }
          SendDialogCommand(dialog, IDCANCEL);
          return true;
        default: return false;
      }
    case WM_SYSKEYDOWN:
      if ((static_cast<std::uint32_t>(msg.lParam) & kAltBit) == 0) {
        // No control has the focus: plain keys come as system keys.
        MSG plain = msg;
        // Changed in a copy: if the key is declined, the original message still goes out as a
        // system key.
        plain.message = WM_KEYDOWN;
        return HandleKey(dialog, plain);
      }
      if (msg.wParam == VK_ESCAPE || msg.wParam == VK_F6) {
        PostMessage(dialog, WM_SYSCOMMAND, shift ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return true;
      }
      return false;
    case WM_CHAR:
      // A control that wants characters, such as an edit, gets plain letters as typing. The Alt
      // case below does not ask, so mnemonics work from there too.
      if ((code & DLGC_WANTCHARS) != 0) return false;
      return Mnemonic(dialog, static_cast<char32_t>(msg.wParam));
    case WM_SYSCHAR:
      if (msg.wParam == ' ') {
        PostMessage(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
      }
      return Mnemonic(dialog, static_cast<char32_t>(msg.wParam));
    default: return false;
  }
}

}  // namespace

// Passing the message lets a control answer for that very key; without one it answers in general.
UINT DialogCodeOf(HWND control, const MSG* msg) {
  return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (control == 0) return;
  UINT code = DialogCodeOf(control);
  SetFocus(control);
  // Recorded only if the control really has the focus, since a focus handler may have passed it
  // on.
  if (DialogData* d = DialogDataOf(dialog); d != nullptr && GetFocus() == control) d->focusSave = control;
  // The range 0 to 0x7FFF selects all the text, so that typing replaces it.
  if ((code & DLGC_HASSETSEL) != 0) SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  UpdateDefaultLook(dialog, false);
}

// A focused push button carries the default look; otherwise the button with defId does. The last
// focus is remembered so that calls after every message cost little, and force redoes the work
// even when the focus is unchanged.
void UpdateDefaultLook(HWND dialog, bool force) {
  DialogData* d = DialogDataOf(dialog);
  if (d == nullptr) return;
  HWND focus = GetFocus();
  // Clicks move the focus too: the dialog gets back the latest on activation.
  if (focus != 0 && IsChild(dialog, focus)) d->focusSave = focus;
  if (!force && d->lookValid && d->lookFocus == focus) return;
  d->lookValid = true;
  d->lookFocus = focus;
  HWND target = 0;
  if (focus != 0 && IsChild(dialog, focus) && IsPushButton(DialogCodeOf(focus)))
    target = focus;
  else if (d->defId != 0)
    target = GetDlgItem(dialog, d->defId);
  for (HWND c : Controls(dialog)) {
    UINT code = DialogCodeOf(c);
    if (!IsPushButton(code)) continue;
    bool want = c == target;
    bool has = (code & DLGC_DEFPUSHBUTTON) != 0;
    // Buttons that already look right are left alone, which avoids needless repainting.
    if (want == has) continue;
    DWORD kind = want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Only the low four bits, the button's kind, change: 0x50010000 becomes 0x50010001 for the
    // default button. BM_SETSTYLE with TRUE then has the button redrawn.
    SetWindowLong(c, GWL_STYLE, static_cast<LONG>((StyleOf(c) & ~0x0Fu) | kind));
    SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(kind), TRUE);
  }
}

// An id without a control still sends its command, with 0 as the handle, so Esc reaches a dialog
// that has no Cancel button.
void SendDialogCommand(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  if (c != 0 && IsWindowEnabled(c) == 0) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), MAKELONG(c, BN_CLICKED));
}

}  // namespace platform::user

using namespace platform::user;

// TRUE covers every message for the dialog or its children, not only keys: the rest has been
// dispatched here, and the caller must not dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || IsWindow(dialog) == 0) return FALSE;
  if (msg->hwnd != dialog && IsChild(dialog, msg->hwnd) == 0) return FALSE;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_CHAR ||
             msg->message == WM_SYSCHAR;
  if (!key || !HandleKey(dialog, *msg)) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  // A dispatched click may have moved the focus or destroyed the dialog, so the window is checked
  // before the looks are updated.
  if (IsWindow(dialog)) UpdateDefaultLook(dialog, false);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Controls(dialog);
  if (all.empty()) return 0;
  auto n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<std::size_t>(i)] == control) at = i;
  int step = previous != 0 ? -1 : 1;
  // Going forward from n - 1 the first step reaches 0; going back from 0 it reaches n - 1.
  if (at < 0) at = previous != 0 ? 0 : n - 1;  // so that the first step lands on an end
  // The nth step comes back to the starting control, so a sole tab stop finds itself.
  for (int k = 1; k <= n; ++k) {
    // The second remainder keeps the index from going negative: from 0 back with n = 5, -1 becomes
    // 4.
    HWND c = all[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
    if (Usable(c) && (StyleOf(c) & WS_TABSTOP) != 0) return c;
  }
  // With no tab stop to be found the focus stays where it is, provided the control belongs to this
  // dialog.
  return control != 0 && IsChild(dialog, control) ? control : 0;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Controls(dialog);
  auto n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<std::size_t>(i)] == control) at = i;
  // Without a starting control there is no group to search.
  if (at < 0) return 0;
  // The group runs from a control with WS_GROUP up to the next one.
  int first = at;
  while (first > 0 && (StyleOf(all[static_cast<std::size_t>(first)]) & WS_GROUP) == 0) --first;
  // Starts after the control itself, whose own WS_GROUP opens the group instead of ending it. last
  // is one past the group's end.
  int last = at + 1;
  while (last < n && (StyleOf(all[static_cast<std::size_t>(last)]) & WS_GROUP) == 0) ++last;
  int size = last - first;
  int step = previous != 0 ? -1 : 1;
  for (int k = 1; k <= size; ++k) {
    // Wraps within the group: with controls 3 to 5 as the group and the focus on 5, one step
    // forward gives 3 + (2 + 1) % 3 = 3.
    HWND c = all[static_cast<std::size_t>(first + (((at - first) + step * k) % size + size) % size)];
    if (Usable(c)) return c;
  }
  // Reached when no control in the group is usable; HandleKey takes the same handle as no move.
  return control;
}
