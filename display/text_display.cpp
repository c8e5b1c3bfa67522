/*
 * Picks the line of text to show, paints it into the bitmap held in g_Saver.TextBitmap and copies
 * bitmaps to a device context. RefreshText decides whether a rendering is due and leaves it to
 * PrepareTextBitmap, which takes the timed text when TimedTextApplies agrees and a list text from
 * the settings file otherwise. Settings, text buffer, start position and bitmap are shared through
 * g_Saver.
 */
#include "display/text_display.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "state/saver_state.h"

namespace {

constexpr UINT kMeasureFlags = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;  // 3104
constexpr UINT kDrawFlags = DT_SINGLELINE | DT_NOPREFIX;                   // 2080

// The text buffer: a list text of at most 127 characters, or the timed text.

COLORREF TextColour() {
  return RGB(static_cast<BYTE>(g_Saver.settings.Red & 0xFF), static_cast<BYTE>(g_Saver.settings.Green & 0xFF),
             static_cast<BYTE>(g_Saver.settings.Blue & 0xFF));
}

}  // namespace

// Times are compared as hour * 100 + minute, both ends included. From 10:30 pm to 6:15 am gives
// 2230 and 615: 23:30 (2330) passes as not before the start, 3:00 (300) as not after the end,
// 12:00 (1200) as neither.
bool TimedTextApplies(int hour, int minute) {
  if (g_Saver.settings.TimedText[0] == '\0' || g_Saver.settings.Enable == 0) return false;
  // Twelve-hour arithmetic as the dialog stores it: an am hour stands as it
  // is (12 am is noon), pm adds 12 (12 pm is 24).
  auto start = static_cast<std::uint16_t>(
      (g_Saver.settings.FromHr + (g_Saver.settings.FromAmPm == kFromPm ? 12 : 0)) * 100 + g_Saver.settings.FromMin);
  auto end = static_cast<std::uint16_t>((g_Saver.settings.ToHr + (g_Saver.settings.ToAmPm == kToPm ? 12 : 0)) * 100 +
                                        g_Saver.settings.ToMin);
  auto now = static_cast<std::uint16_t>(hour * 100 + minute);
  if (start <= end) return start <= now && now <= end;
  // A window that starts after it ends runs past midnight.
  return now >= start || now <= end;
}

void RefreshText(HWND hwnd) {
  // With kOneSession a text is rendered only while renderPending is set; with other durations each
  // call renders anew.
  if (g_Saver.settings.DispDur != kOneSession || g_Saver.animation.renderPending) {
    g_Saver.animation.renderPending = false;
    PrepareTextBitmap(hwnd);
  }
}

void PrepareTextBitmap(HWND hwnd) {
  // Further down, a buffer still empty means that no timed text was copied, and only then is the
  // list read.
  g_Saver.textBuffer[0] = '\0';
  HDC windowDc = GetDC(hwnd);
  HDC memoryDc = CreateCompatibleDC(windowDc);

  HFONT font = CreateFontIndirect(&g_Saver.settings.Font);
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

  // The random sequence is seeded only here, and the list choice below continues it. An empty
  // window gives 0, which avoids a remainder by zero.
  if (g_Saver.animation.positionPending) {
    crt::srand(GetTickCount() & 0xFFFF);
    g_Saver.animation.x = static_cast<std::int16_t>(width > 0 ? crt::rand() % width : 0);
    if (g_Saver.settings.Movement != kMovementHorizontalRandomHeight) {
      g_Saver.animation.y = static_cast<std::int16_t>(height > 0 ? crt::rand() % height : 0);
    }
    g_Saver.animation.positionPending = false;
  }

  SetTextColor(memoryDc, TextColour());
  SetMapMode(memoryDc, MM_TEXT);

  std::uint16_t index = g_Saver.settings.Selected;
  if (g_Saver.settings.String != kTextFixed) {
    // Drawn even when the timed text applies, so that the later random
    // choices run as they would have.
    const auto r = static_cast<std::uint16_t>(crt::rand());
    index = g_Saver.settings.MaxStrings != 0 ? static_cast<std::uint16_t>(r % g_Saver.settings.MaxStrings) : 0;
  }

  const crt::TimeOfDay now = crt::LocalTimeOfDay();
  if (TimedTextApplies(now.hour, now.minute)) {
    std::strncpy(g_Saver.textBuffer, g_Saver.settings.TimedText, sizeof g_Saver.textBuffer - 1);
    g_Saver.textBuffer[sizeof g_Saver.textBuffer - 1] = '\0';
  }
  if (g_Saver.textBuffer[0] == '\0') {
    char key[20];
    wsprintf(key, "String%d", static_cast<int>(static_cast<std::int16_t>(index)));
    GetPrivateProfileString(g_Saver.state.sectionName, key, "", g_Saver.textBuffer, sizeof g_Saver.textBuffer,
                            g_Saver.strings.iniFile);
    CutToCharacters(g_Saver.textBuffer, kTextCharacters);
  }

  // Measuring keeps left and top at 2 and moves the other edges. A text 100 wide and 16 high with
  // tmHeight 16 gives right 102 and bottom 18 + 16 = 34, so a bitmap of 108 by 34.
  RECT area{2, 2, 2, 2};
  DrawText(memoryDc, g_Saver.textBuffer, lstrlen(g_Saver.textBuffer), &area, kMeasureFlags);
  area.bottom = static_cast<std::int16_t>(area.bottom + metrics.tmHeight);

  if (g_Saver.TextBitmap != 0) DeleteObject(g_Saver.TextBitmap);
  const int bitmapWidth = area.right + 6;
  const int bitmapHeight = area.bottom;
  // Made from the window's context, because a new memory context holds a monochrome bitmap and one
  // compatible with that would lose the colour.
  g_Saver.TextBitmap = CreateCompatibleBitmap(windowDc, bitmapWidth, bitmapHeight);

  SelectObject(memoryDc, g_Saver.TextBitmap);
  SetBkColor(memoryDc, RGB(0, 0, 0));
  SelectObject(memoryDc, GetStockObject(BLACK_BRUSH));
  // A new bitmap's pixels are undefined, so all are blackened before the text is drawn.
  Rectangle(memoryDc, -1, -1, bitmapWidth, bitmapHeight);
  DrawText(memoryDc, g_Saver.textBuffer, lstrlen(g_Saver.textBuffer), &area, kDrawFlags);

  FillRect(windowDc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  SelectObject(memoryDc, keptFont);
  // The font can go only once the kept one is selected again; DeleteDC below leaves TextBitmap
  // alive.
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
  // A bitmap can be selected into only one context at a time, so it is released here for the next
  // user.
  SelectObject(memoryDc, kept);
  DeleteDC(memoryDc);
}
