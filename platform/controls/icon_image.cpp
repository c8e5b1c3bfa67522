#include "platform/controls/icon_image.h"

#include "platform/gdi/gdi.h"

namespace platform::controls {

namespace {

constexpr COLORREF kVga[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

// The palette index of an icon character, -1 for transparent.
int IndexOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A row shorter than the icon is transparent past its end.
int IndexAt(const IconImage& icon, int x, int y) {
  const char* row = icon.rows[y];
  if (row == nullptr) return -1;
  for (int i = 0; i < x; ++i) {
    if (row[i] == '\0') return -1;
  }
  return IndexOf(row[x]);
}

}  // namespace

COLORREF VgaColor(int index) { return kVga[index & 15]; }

IconPixels RenderIcon(const IconImage& icon) {
  IconPixels out{Surface(kIconSize, kIconSize, 0), std::vector<std::uint8_t>(kIconSize * kIconSize, 0)};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const int index = IndexAt(icon, x, y);
      if (index < 0) continue;
      out.pixels.row(y)[x] = PixelFromColor(kVga[index]);
      out.mask[static_cast<std::size_t>(y * kIconSize + x)] = 1;
    }
  }
  return out;
}

void DrawIconImage(HDC dc, int x, int y, const IconImage& icon) {
  // Runs of one colour go as one fill, so a typical icon costs a few dozen
  // GDI calls rather than a thousand.
  for (int row = 0; row < kIconSize; ++row) {
    int col = 0;
    while (col < kIconSize) {
      const int index = IndexAt(icon, col, row);
      int end = col + 1;
      while (end < kIconSize && IndexAt(icon, end, row) == index) ++end;
      if (index >= 0) {
        HBRUSH brush = CreateSolidBrush(kVga[index]);
        const RECT run{static_cast<std::int16_t>(x + col), static_cast<std::int16_t>(y + row),
                       static_cast<std::int16_t>(x + end), static_cast<std::int16_t>(y + row + 1)};
        FillRect(dc, &run, brush);
        DeleteObject(brush);
      }
      col = end;
    }
  }
}

}  // namespace platform::controls
