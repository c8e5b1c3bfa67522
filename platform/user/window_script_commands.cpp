// The window manager's script commands: click-id, focus-id and dump, what a
// tester does with a dialog through the same input a user would give
// (pointer moves, clicks, Tab presses), and a plain-text picture of the
// window tree for checks.
#include "platform/user/window_script_commands.h"

#include <charconv>
#include <fstream>
#include <string>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/controls/controls.h"
#include "platform/user/state.h"

namespace platform::user {

// Drives dialogs from a script and writes the window tree as text. The click and focus commands
// take a control id, which is looked up among the visible controls of the active window, and then
// act only by running further script lines, so the input takes the script's usual path. The dump
// asks each window for its state through calls and messages and writes one line for it, with its
// children indented below. A command that fails returns false and leaves the reason in error.
bool ControlOfActive(std::string_view text, HWND& control, std::string& error) {
  int id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text has to be a number, so "12x" is refused. The range takes a 16-bit id written
  // either signed or unsigned.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || id < -32768 || id > 65535) {
    error = "expected a control id, not \"" + std::string(text) + "\"";
    return false;
  }
  HWND active = GetActiveWindow();
  if (active == 0) {
    error = "no active window";
    return false;
  }
  control = GetDlgItem(active, id);
  if (control == 0 || IsWindowVisible(control) == 0) {
    error = "no visible control " + std::to_string(id) + " in the active window";
    return false;
  }
  return true;
}

namespace {

// Both edges are screen coordinates, so a control from 10 to 50 is clicked at 30. The click is
// left out if the move fails.
bool ClickCentre(ScriptRunner& script, HWND control, std::string& error) {
  RECT r;
  GetWindowRect(control, &r);
  int x = (r.left + r.right) / 2;
  int y = (r.top + r.bottom) / 2;
  return script.RunLine("move " + std::to_string(x) + " " + std::to_string(y), error) &&
         script.RunLine("click left", error);
}

bool ClickId(ScriptRunner& script, std::string_view args, std::string& error) {
  HWND control = 0;
  return ControlOfActive(args, control, error) && ClickCentre(script, control, error);
}

// Tab presses when the control is a tab stop the dialog's Tab can reach,
// a click on it otherwise (radio buttons within a group, for instance).
bool FocusId(ScriptRunner& script, std::string_view args, std::string& error) {
  HWND control = 0;
  if (!ControlOfActive(args, control, error)) return false;
  HWND focus = GetFocus();
  // Nothing is sent when the control already has the focus.
  if (focus == control) return true;
  HWND dialog = GetActiveWindow();
  if ((GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowEnabled(control) != 0) {
    int presses = 0;
    // With the focus outside the dialog, the walk starts from 0 instead of a control.
    HWND at = IsChild(dialog, focus) != 0 ? focus : 0;
    // The presses are counted before any is sent, so a control that Tab can't reach gets a click
    // without stray Tabs before it. From A in the order A, B, C, reaching C takes two rounds and
    // sends two presses. The limit ends a walk that circles without meeting the control.
    for (int guard = 0; guard < 256; ++guard) {
      HWND next = GetNextDlgTabItem(dialog, at, FALSE);
      if (next == 0 || (next == at && guard > 0)) break;
      ++presses;
      if (next == control) {
        for (int i = 0; i < presses; ++i)
          if (!script.RunLine("key Tab", error)) return false;
        return true;
      }
      at = next;
    }
  }
  return ClickCentre(script, control, error);
}

// The buffer holds names of up to 63 characters; longer ones are cut.
std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// Folding the name makes the test independent of how the class was spelled at registration.
bool IsEdit(HWND hwnd) { return FoldedName(ClassOf(hwnd)) == "EDIT"; }

// The text as the screen shows it: a password field only as its mask, so
// that a dump never holds what was typed.
std::string ShownText(HWND hwnd) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  if (IsEdit(hwnd) && (style & ES_PASSWORD) != 0) {
    auto mask = static_cast<char>(SendMessage(hwnd, EM_GETPASSWORDCHAR, 0, 0));
    // A field that reports no mask character is still shown masked.
    if (mask == 0) mask = '*';
    std::string typed(static_cast<std::size_t>(std::max(0, GetWindowTextLength(hwnd))) + 1, '\0');
    typed.resize(
        static_cast<std::size_t>(std::max(0, GetWindowText(hwnd, typed.data(), static_cast<int>(typed.size())))));
    // The mask is repeated once for each character, not for each byte, so the dump gives away the
    // length but not the text.
    const std::size_t characters = CharacterCount(typed);
    // The typed text is overwritten before its memory is released.
    std::fill(typed.begin(), typed.end(), '\0');
    return std::string(characters, mask);
  }
  int n = GetWindowTextLength(hwnd);
  // One byte more than the length, for the terminator; the resize after it cuts the string to what
  // was really copied.
  std::string text(static_cast<std::size_t>(std::max(0, n)) + 1, '\0');
  text.resize(static_cast<std::size_t>(std::max(0, GetWindowText(hwnd, text.data(), n + 1))));
  return Utf8FromText(text);
}

// Line breaks and tabs become escapes, so that a window stays on one line of the dump; quotes and
// backslashes are escaped so that the end of the text can be told.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// A dash means that the window has no check state: it is no button, or its kind, held in the low
// four style bits, is a push button, a group box or an owner-drawn one.
std::string CheckedOf(HWND hwnd, UINT code) {
  if ((code & DLGC_BUTTON) == 0 && (code & DLGC_RADIOBUTTON) == 0) return "-";
  DWORD kind = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
  if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_GROUPBOX || kind == BS_OWNERDRAW ||
      kind == BS_USERBUTTON)
    return "-";
  return std::to_string(SendMessage(hwnd, BM_GETCHECK, 0, 0));
}

// What a scroll bar, a list box or a combo box holds, after the fields every window has.
std::string ControlState(HWND hwnd) {
  const std::string kind = FoldedName(ClassOf(hwnd));
  if (kind == "SCROLLBAR") {
    int min = 0;
    int max = 0;
    GetScrollRange(hwnd, SB_CTL, &min, &max);
    return " pos=" + std::to_string(GetScrollPos(hwnd, SB_CTL)) + " range=" + std::to_string(min) + "," +
           std::to_string(max);
  }
  // A combo box's list is shown as a list box's is.
  const bool combo = kind == "COMBOBOX";
  if (kind != "LISTBOX" && !combo) return "";
  // The two classes answer the same questions under different message numbers, so the messages are
  // chosen once and the loop serves both.
  const UINT getCount = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT getSel = combo ? CB_GETCURSEL : LB_GETCURSEL;
  const UINT getLength = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT getText = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const auto count = static_cast<int>(SendMessage(hwnd, getCount, 0, 0));
  // With nothing selected the control answers -1, which is written as it is.
  std::string out = " selected=" + std::to_string(static_cast<int>(SendMessage(hwnd, getSel, 0, 0))) + " items=[";
  // An error answer to the count is negative and gives an empty list.
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(SendMessage(hwnd, getLength, static_cast<WPARAM>(i), 0));
    std::string item(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    SendMessage(hwnd, getText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    // The buffer was sized from the reported length; the item ends at the first terminator in it.
    item.resize(std::char_traits<char>::length(item.c_str()));
    if (i > 0) out += ',';
    out += Quoted(Utf8FromText(item));
  }
  return out + "]";
}

void DumpWindow(std::ofstream& out, HWND hwnd, int depth) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // The window itself says what kind of control it is, and the checked and default fields follow
  // from this answer.
  auto code = static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, 0));
  bool push = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  bool child = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
  out << std::string(static_cast<std::size_t>(depth * 2), ' ') << ClassOf(hwnd)
      << " id=" << (child ? static_cast<std::int16_t>(GetWindowWord(hwnd, GWW_ID)) : 0)
      << " text=" << Quoted(ShownText(hwnd)) << " rect=" << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom
      << " enabled=" << (IsWindowEnabled(hwnd) != 0 ? 1 : 0) << " visible=" << (IsWindowVisible(hwnd) != 0 ? 1 : 0)
      << " checked=" << CheckedOf(hwnd, code) << " focused=" << (GetFocus() == hwnd ? 1 : 0)
      << " default=" << (push ? ((code & DLGC_DEFPUSHBUTTON) != 0 ? "1" : "0") : "-") << ControlState(hwnd) << '\n';
  // Children come in z-order, each followed by its own subtree, two spaces deeper.
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) DumpWindow(out, c, depth + 1);
}

bool Dump(ScriptRunner&, std::string_view args, std::string& error) {
  std::string path(args);
  if (path.empty()) {
    error = "expected a file name";
    return false;
  }
  // Binary mode keeps the line ends as a plain newline; an existing file is emptied first.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  // The top of the z-order first.
  std::vector<HWND> tops;
  for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it)
    if (!(*it)->destroyed) tops.push_back((*it)->hwnd);
  // The handles were collected beforehand because the dump sends messages, and a handler that
  // reorders or destroys windows would upset a walk over the live list.
  for (HWND top : tops) DumpWindow(out, top, 0);
  // Buffered output is forced out here, so that a failed write shows in the stream's state and is
  // reported.
  out.flush();
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace

// Has to run before a script uses these names.
void AddWindowScriptCommands() {
  AddScriptCommand("click-id", ClickId);
  AddScriptCommand("focus-id", FocusId);
  AddScriptCommand("scroll-id", ScrollId);
  AddScriptCommand("dump", Dump);
}

}  // namespace platform::user
