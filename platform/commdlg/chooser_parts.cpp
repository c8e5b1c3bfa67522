/*
 * Draws the sample text and the colour rows, and turns a typed size into a number. The chooser
 * puts a font and colour into the single record behind CurrentSample and invalidates the window;
 * SampleProc reads that record at the next WM_PAINT. The window does not own the font, so whoever
 * sets it also deletes it. RegisterSampleClass must succeed before a dialog with a kSampleClass
 * control is created.
 */
#include "platform/commdlg/chooser_parts.h"

#include <algorithm>
#include <string>

#include "platform/commdlg/font_dialog_template.h"
#include "platform/controls/paint_common.h"
#include "platform/user/user.h"

namespace platform::commdlg {

namespace {

constexpr NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

LRESULT SampleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reports the background as erased, because WM_PAINT fills the whole client area itself; erasing
  // as well would flicker.
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  controls::FillSolid(dc, r, controls::colors::kFace);
  const SampleLook& look = CurrentSample();
  if (look.font != 0) {
    char text[64] = {};
    GetWindowText(hwnd, text, sizeof text);
    // The previous font is selected back after drawing, since a font still selected into a device
    // context cannot be deleted properly when the chooser replaces it.
    HGDIOBJ old = SelectObject(dc, look.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.color);
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

}  // namespace

std::span<const NamedColor> ClassicColors() { return kColors; }
std::span<const int> OfferedSizes() { return kSizes; }

void DrawColorItem(const DRAWITEMSTRUCT& item, std::string_view name) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  controls::FillSolid(dc, r, selected ? controls::colors::kSelection : controls::colors::kWindow);
  // Without an item only the background is drawn, and itemData is not read.
  if (static_cast<std::int16_t>(item.itemID) < 0) return;
  const int height = r.bottom - r.top;
  // One and a half times the row height, but at least 8 wide: a row of 16 gives a swatch 24 wide.
  const RECT swatch = controls::MakeRect(r.left + 2, r.top + 2, r.left + 2 + std::max(8, height * 3 / 2), r.bottom - 2);
  controls::FillSolid(dc, swatch, static_cast<COLORREF>(item.itemData));
  controls::FrameSolid(dc, swatch, controls::colors::kFrame);
  RECT text = controls::MakeRect(swatch.right + 4, r.top, r.right, r.bottom);
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  controls::DrawControlText(dc, name, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled,
                            selected ? controls::colors::kSelectionText : controls::colors::kWindowText);
  if ((item.itemState & ODS_FOCUS) != 0) controls::DrawFocusDots(dc, r);
}

// " 10.5 " gives 105 and "12." gives 120. ".5" fails for want of a leading digit, and "10.55"
// because a character is left over after the one decimal.
std::optional<int> ParseSizeTenths(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Stopping inside the loop keeps a long run of digits from overflowing whole.
    if (whole > 999) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  int tenth = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') tenth = text[i++] - '0';
  }
  if (i != text.size()) return std::nullopt;
  const int tenths = whole * 10 + tenth;
  // Catches what the digit loop lets through: "0.9" is 9 tenths, and "999.5" is 9995.
  if (tenths < 10 || tenths > 9990) return std::nullopt;
  return tenths;
}

SampleLook& CurrentSample() {
  static SampleLook look;
  return look;
}

bool RegisterSampleClass() {
  WNDCLASS existing;
  // The class outlives the dialog, so later calls find it here and do not register it again.
  if (GetClassInfo(0, kSampleClass, &existing) != 0) return true;
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = SampleProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kSampleClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace platform::commdlg
