// The dialog's controls by id: texts, numbers, check marks, messages.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/controls/controls.h"
#include "platform/user/user.h"

// Reaches a dialog's controls by id and reads or sets their text, number or check mark. GetDlgItem
// walks the child windows and returns the first whose id matches in 16 bits, or 0; the other
// functions mostly find their control through it and then send it a message. Where a control is
// missing, the functions that return a value give 0.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowWord(c, GWW_ID) == static_cast<WORD>(id)) return c;
  return 0;
}

// The stored word is read as signed, so an id of 0xFFFF comes back as -1.
int GetDlgCtrlID(HWND control) { return static_cast<std::int16_t>(GetWindowWord(control, GWW_ID)); }

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied first, so that the caller gets a valid empty string when the control does not exist.
  buffer[0] = '\0';
  HWND c = GetDlgItem(dialog, id);
  return c != 0 ? GetWindowText(c, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Signed values are cut to 16 bits, so 0xFFFF is written as -1; the longest, -32768, takes seven
  // bytes with its terminator.
  char text[8];
  if (isSigned != 0)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dialog, id, text);
}

// Returns 0 for a failure as well as for the number 0; only translated tells them apart, and it
// turns TRUE at the very end.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  // The whole text counts: blanks or zeros in front do not push digits out.
  HWND c = GetDlgItem(dialog, id);
  const int length = c != 0 ? GetWindowTextLength(c) : 0;
  if (length <= 0) return 0;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(c, text.data(), length + 1);
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned != 0 && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Checked at each digit, so a long row of digits cannot overflow the value.
    if (value > 65535) return 0;  // out of range: not translated
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return 0;
  if (negative) value = -value;
  // 40000 passes as unsigned but fails as signed, while -32768 just passes. An unsigned read has
  // already refused the minus sign.
  if (isSigned != 0 ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c != 0 ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the id range count. A checkId outside the range clears every button in it.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id < firstId || id > lastId) continue;
    SendMessage(c, BM_SETCHECK, id == checkId ? 1 : 0, 0);
  }
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c != 0 ? SendMessage(c, message, wParam, lParam) : 0;
}
