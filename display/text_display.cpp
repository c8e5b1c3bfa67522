#include "display/text_display.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "state/saver_state.h"

AnimationState g_Animation;
HBITMAP TextBitmap = 0;

namespace {

constexpr UINT kMeasureFlags = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;  // 3104
constexpr UINT kDrawFlags = DT_SINGLELINE | DT_NOPREFIX;                   // 2080

// The text buffer: a list text of at most 127 characters, or the timed text.
char g_TextBuffer[129];

COLORREF TextColour() {
  return RGB(static_cast<BYTE>(g_SaverSettings.Red & 0xFF), static_cast<BYTE>(g_SaverSettings.Green & 0xFF),
             static_cast<BYTE>(g_SaverSettings.Blue & 0xFF));
}

}  // namespace

bool TimedTextApplies(int hour, int minute) {
  if (g_SaverSettings.TimedText[0] == '\0' || g_SaverSettings.Enable == 0) return false;
  // Twelve-hour arithmetic as the dialog stores it: an am hour stands as it
  // is (12 am is noon), pm adds 12 (12 pm is 24).
  auto start = static_cast<std::uint16_t>((g_SaverSettings.FromHr + (g_SaverSettings.FromAmPm == kFromPm ? 12 : 0)) * 100 +
                                          g_SaverSettings.FromMin);
  auto end = static_cast<std::uint16_t>((g_SaverSettings.ToHr + (g_SaverSettings.ToAmPm == kToPm ? 12 : 0)) * 100 +
                                        g_SaverSettings.ToMin);
  auto now = static_cast<std::uint16_t>(hour * 100 + minute);
  if (start <= end) return start <= now && now <= end;
  // A window that starts after it ends runs past midnight.
  return now >= start || now <= end;
}

void RefreshText(HWND hwnd) {
  if (g_SaverSettings.DispDur != kOneSession || g_Animation.renderPending) {
    g_Animation.renderPending = false;
    PrepareTextBitmap(hwnd);
  }
}

void PrepareTextBitmap(HWND hwnd) {
  g_TextBuffer[0] = '\0';
  HDC windowDc = GetDC(hwnd);
  HDC memoryDc = CreateCompatibleDC(windowDc);

  HFONT font = CreateFontIndirect(&g_SaverSettings.Font);
  if (font == 0) MessageBeep(0);
  // Selecting a font that could not be made changes nothing: the memory
  // context keeps its default font.
  HGDIOBJ keptFont = SelectObject(memoryDc, font);

  TEXTMETRIC metrics{};
  GetTextMetrics(memoryDc, &metrics);

  RECT client{};
  GetClientRect(hwnd, &client);
  const std::int16_t width = client.right;
  const std::int16_t height = client.bottom;

  if (g_Animation.positionPending) {
    crt::srand(GetTickCount() & 0xFFFF);
    g_Animation.x = static_cast<std::int16_t>(width > 0 ? crt::rand() % width : 0);
    if (g_SaverSettings.Movement != kMovementHorizontalRandomHeight) {
      g_Animation.y = static_cast<std::int16_t>(height > 0 ? crt::rand() % height : 0);
    }
    g_Animation.positionPending = false;
  }

  SetTextColor(memoryDc, TextColour());
  SetMapMode(memoryDc, MM_TEXT);

  std::uint16_t index = g_SaverSettings.Selected;
  if (g_SaverSettings.String != kTextFixed) {
    // Drawn even when the timed text applies, so that the later random
    // choices run as they would have.
    const auto r = static_cast<std::uint16_t>(crt::rand());
    index = g_SaverSettings.MaxStrings != 0 ? static_cast<std::uint16_t>(r % g_SaverSettings.MaxStrings) : 0;
  }

  const crt::TimeOfDay now = crt::LocalTimeOfDay();
  if (TimedTextApplies(now.hour, now.minute)) {
    std::strncpy(g_TextBuffer, g_SaverSettings.TimedText, sizeof g_TextBuffer - 1);
    g_TextBuffer[sizeof g_TextBuffer - 1] = '\0';
  }
  if (g_TextBuffer[0] == '\0') {
    char key[20];
    wsprintf(key, "String%d", static_cast<int>(static_cast<std::int16_t>(index)));
    GetPrivateProfileString(g_SaverState.sectionName, key, "", g_TextBuffer, 128, g_ResourceStrings.iniFile);
  }

  RECT area{2, 2, 2, 2};
  DrawText(memoryDc, g_TextBuffer, lstrlen(g_TextBuffer), &area, kMeasureFlags);
  area.bottom = static_cast<std::int16_t>(area.bottom + metrics.tmHeight);

  if (TextBitmap != 0) DeleteObject(TextBitmap);
  const int bitmapWidth = area.right + 6;
  const int bitmapHeight = area.bottom;
  TextBitmap = CreateCompatibleBitmap(windowDc, bitmapWidth, bitmapHeight);

  SelectObject(memoryDc, TextBitmap);
  SetBkColor(memoryDc, RGB(0, 0, 0));
  SelectObject(memoryDc, GetStockObject(BLACK_BRUSH));
  Rectangle(memoryDc, -1, -1, bitmapWidth, bitmapHeight);
  DrawText(memoryDc, g_TextBuffer, lstrlen(g_TextBuffer), &area, kDrawFlags);

  FillRect(windowDc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  SelectObject(memoryDc, keptFont);
  if (font != 0) DeleteObject(font);
  ReleaseDC(hwnd, windowDc);
  DeleteDC(memoryDc);
}

void BlitTextBitmap(HDC hdc, std::int16_t x, std::int16_t y, HBITMAP bitmap) {
  HDC memoryDc = CreateCompatibleDC(hdc);
  HGDIOBJ kept = SelectObject(memoryDc, bitmap);
  SetMapMode(memoryDc, GetMapMode(hdc));
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, memoryDc, 0, 0, SRCCOPY);
  SelectObject(memoryDc, kept);
  DeleteDC(memoryDc);
}

void ResetTextDisplay() {
  if (TextBitmap != 0) DeleteObject(TextBitmap);
  TextBitmap = 0;
  g_Animation = AnimationState{};
  g_TextBuffer[0] = '\0';
}
