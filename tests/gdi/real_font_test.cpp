// Text through the real font engine: faces differ between machines, so
// these check only what holds for any face.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/testing/testing.h"

namespace {

// Unlike GdiTest this installs no font source, so text goes through whatever the reset layer
// provides. The counters are checked before the second reset, which would clear them, so every
// test must delete what it creates.
struct RealFontTest : ::testing::Test {
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override {
    EXPECT_EQ(platform::testing::LiveGdiObjects(), 0);
    EXPECT_EQ(platform::testing::LiveDeviceContexts(), 0);
    platform::testing::ResetLayer();
  }
};

// Pixels that are not black, and their bounding box.
struct Ink {
  int count = 0;
  platform::Rect box;
};
Ink InkOf(const platform::Surface& s) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != 0) {
        ++ink.count;
        // Each pixel joins as a 1 x 1 rectangle, so right and bottom lie one past the last inked
        // pixel.
        ink.box = platform::Union(ink.box, {x, y, x + 1, y + 1});
      }
  return ink;
}

TEST_F(RealFontTest, ACharacterHeightFontMeasuresAndDrawsInsideItsCell) {
  HDC dc = CreateCompatibleDC(0);
  LOGFONT lf;
  lf.lfHeight = -24;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  ASSERT_NE(font, 0);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  // A negative height asks for the character height: the cell adds the
  // internal leading on top.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 24);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_GE(tm.tmWeight, FW_BOLD);

  RECT r{2, 2, 0, 0};
  EXPECT_EQ(DrawText(dc, "Hello & world", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX), tm.tmHeight);
  // A loose lower bound for any face: the 13 characters must average more than 4 pixels.
  EXPECT_GT(r.right, 2 + 13 * 4);
  EXPECT_EQ(r.bottom, 2 + tm.tmHeight);
  RECT shorter{2, 2, 0, 0};
  DrawText(dc, "Hello  world", -1, &shorter, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_LT(shorter.right, r.right) << "without DT_NOPREFIX a lone '&' prefixes the next character";

  // One more cell height below the text gives ink that runs over its cell a place to land, where
  // the check on ink.box.bottom finds it.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, r.right + 6, r.bottom + tm.tmHeight);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  SetTextColor(dc, RGB(255, 255, 0));
  // The default background is white and opaque; left so, the paper would count as ink.
  SetBkColor(dc, 0);
  // DrawText clips to the rectangle, so it has to grow too, or the overrun would be cut off
  // unseen.
  r.bottom = static_cast<std::int16_t>(r.bottom + tm.tmHeight);
  DrawText(dc, "Hello & world", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  Ink ink = InkOf(*platform::internal::SurfaceOfBitmap(bitmap));
  EXPECT_GT(ink.count, 100);
  EXPECT_GE(ink.box.left, 2);
  EXPECT_GE(ink.box.top, 2);
  EXPECT_LE(ink.box.bottom, 2 + tm.tmHeight);

  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(RealFontTest, UnderlineAndStrikeOutAddInk) {
  // Draws the same text with the same font apart from the two flags and returns the number of
  // inked pixels, so counts from separate calls can be compared.
  auto inkFor = [](BYTE underline, BYTE strikeOut) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 40);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, 0);
    RECT r{0, 0, 200, 40};
    DrawText(dc, "mmmm", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    int count = InkOf(*platform::internal::SurfaceOfBitmap(bitmap)).count;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return count;
  };
  const int plain = inkFor(0, 0);
  EXPECT_GT(plain, 0);
  EXPECT_GT(inkFor(1, 0), plain);
  EXPECT_GT(inkFor(0, 1), plain);
}

TEST_F(RealFontTest, ANewDcDrawsInTheSystemFont) {
  HDC dc = CreateCompatibleDC(0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  // The width is in the low word of the result and the height in the high word; the mask keeps the
  // height from passing for a width.
  EXPECT_GT(GetTextExtent(dc, "Strolla", 7) & 0xFFFF, 0u);
  DeleteDC(dc);
}

}  // namespace
