// Real pixels in memory bitmaps: fills, rectangles, lines, blits, and the
// changed rectangles that the hosts present.
#include <vector>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

// A COLORREF keeps red in its low byte, so this is 0x0000FF, while a surface stores the same red
// as 0xFF0000. It goes into GDI calls and is not compared with raw pixels.
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST_F(GdiTest, RectangleFromMinusOneToTheSizeWithTheBlackBrushBlackensEveryPixel) {
  // How the text bitmap is cleared: the default black pen draws the right
  // and bottom edges, the brush the rest, and nothing is left over.
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(7, 5, &bitmap);
  PatBlt(dc, 0, 0, 7, 5, WHITENESS);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The outline runs along columns -1 and 6 and rows -1 and 4. Its left and top sides fall off the
  // bitmap, so the brush covers columns 0 to 5 of rows 0 to 3 and the pen the rest.
  EXPECT_TRUE(Rectangle(dc, -1, -1, 7, 5));
  EXPECT_EQ(Picture(Pixels(bitmap)), ".......\n.......\n.......\n.......\n.......\n");
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, RectangleDrawsTheOutlineWithThePenAndTheInsideWithTheBrush) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(6, 5, &bitmap);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 1, 0, 5, 4);
  EXPECT_EQ(Picture(Pixels(bitmap)),
            ".rrrr.\n"
            ".r##r.\n"
            ".r##r.\n"
            ".rrrr.\n"
            "......\n");
  // Without a pen the shape is one pixel smaller to the right and below;
  // the null brush leaves the inside alone.
  PatBlt(dc, 0, 0, 6, 5, BLACKNESS);
  SelectObject(dc, GetStockObject(NULL_PEN));
  // Columns 1 to 3 of rows 0 to 2 turn white, against columns 1 to 4 of rows 0 to 3 with the pen
  // above.
  Rectangle(dc, 1, 0, 5, 4);
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 3, 3, 5);
  EXPECT_EQ(Picture(Pixels(bitmap)),
            ".###..\n"
            ".###..\n"
            ".###..\n"
            "rrr...\n"
            "rrr...\n");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, FillRectLeavesOutTheRightAndBottomEdges) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(4, 3, &bitmap);
  RECT r{1, 0, 3, 2};
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(Picture(Pixels(bitmap)), ".##.\n.##.\n....\n");
  // Left is greater than right here. FillRect does not swap the edges, unlike PatBlt, which
  // accepts negative sizes.
  RECT empty{3, 2, 1, 0};
  FillRect(dc, &empty, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(Picture(Pixels(bitmap)), ".##.\n.##.\n....\n") << "an inverted rectangle is empty";
  EXPECT_EQ(FillRect(dc, &r, 0), 0);
  EXPECT_EQ(FillRect(dc, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, PatBltRasterOperations) {
  struct Case {
    const char* name;
    DWORD rop;
    int x, y, width, height;
    const char* want;  // from a picture that starts "#..." on each row
  };
  // Worked by hand: DSTINVERT on the left 2 x 2 pixels turns "#." into ".#". With x 3, y 2, width
  // -3 and height -1 the block is columns 0 to 2 of row 1. From y -5 with height 6 only row 0 lies
  // in the bitmap.
  const Case cases[] = {
      {"BLACKNESS", BLACKNESS, 0, 0, 3, 1, "....\n#...\n"},
      {"WHITENESS", WHITENESS, 1, 1, 3, 1, "#...\n####\n"},
      {"PATCOPY", PATCOPY, 2, 0, 2, 2, "#.rr\n#.rr\n"},
      {"DSTINVERT", DSTINVERT, 0, 0, 2, 2, ".#..\n.#..\n"},
      {"negative sizes count from the other corner", BLACKNESS, 3, 2, -3, -1, "#...\n....\n"},
      {"beyond the bitmap", WHITENESS, 2, -5, 10, 6, "#.##\n#...\n"},
  };
  for (const Case& c : cases) {
    HBITMAP bitmap = 0;
    HDC dc = MemoryDc(4, 2, &bitmap);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    PatBlt(dc, 0, 0, 1, 2, WHITENESS);
    EXPECT_TRUE(PatBlt(dc, c.x, c.y, c.width, c.height, c.rop)) << c.name;
    EXPECT_EQ(Picture(Pixels(bitmap)), c.want) << c.name;
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(red);
  }
  EXPECT_FALSE(PatBlt(0, 0, 0, 1, 1, BLACKNESS));
}

// A 4 x 3 source with a distinct value in every pixel.
struct BlitFixture : GdiTest {
  HBITMAP srcBitmap = 0;
  HDC src = 0;
  HBITMAP dstBitmap = 0;
  HDC dst = 0;

  void SetUp() override {
    // The base class resets the layer, which would free anything created before it.
    GdiTest::SetUp();
    src = MemoryDc(4, 3, &srcBitmap);
    // Pixel (2, 1) gets 0x020003: the column plus one in the low byte, the row plus one in the
    // third byte. The added ones keep every source pixel different from the black destination.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(src, x, y, static_cast<COLORREF>(0x010000 * (y + 1) + x + 1));
    dst = MemoryDc(5, 5, &dstBitmap);
  }
  void TearDown() override {
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(srcBitmap);
    DeleteObject(dstBitmap);
    // The leak check has to come before the base class resets the layer, because the reset would
    // bring the count to 0 in any case.
    EXPECT_EQ(platform::testing::LiveGdiObjects(), 0);
    GdiTest::TearDown();
  }
  // What the destination shows at (x, y) as a source coordinate, or -1,-1
  // where nothing was copied.
  std::pair<int, int> SourceAt(int x, int y) {
    COLORREF c = GetPixel(dst, x, y);
    if (c == 0) return {-1, -1};
    return {static_cast<int>(c & 0xFF) - 1, static_cast<int>(c >> 16) - 1};
  }
};

TEST_F(BlitFixture, BitBltClipsToBothBitmapsAtAnyPosition) {
  struct Case {
    int x, y, width, height, srcX, srcY;
  };
  const Case cases[] = {
      {0, 0, 4, 3, 0, 0},    // whole
      {-2, -1, 4, 3, 0, 0},  // beyond the left and top
      {3, 4, 4, 3, 0, 0},    // beyond the right and bottom
      {-10, 0, 4, 3, 0, 0},  // wholly outside
      {1, 1, 10, 10, 0, 0},  // larger than the source
      {0, 0, 4, 3, -1, -2},  // the source block starts outside its bitmap
      {2, 2, 2, 2, 3, 2},    // the source block ends outside its bitmap
      {-3, -3, 32767, 32767, 0, 0},
  };
  for (const Case& c : cases) {
    PatBlt(dst, 0, 0, 5, 5, BLACKNESS);
    // The call succeeds even when clipping leaves nothing to copy, as for the block at x -10.
    ASSERT_TRUE(BitBlt(dst, c.x, c.y, c.width, c.height, src, c.srcX, c.srcY, SRCCOPY));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // A destination pixel shows the source pixel at the same offset in its block. With the
        // source starting at (-1, -2), destination (1, 2) shows source (0, 0), and pixels left of
        // or above it stay black.
        int sx = x - c.x + c.srcX;
        int sy = y - c.y + c.srcY;
        bool inside = x - c.x >= 0 && x - c.x < c.width && y - c.y >= 0 && y - c.y < c.height && sx >= 0 && sx < 4 &&
                      sy >= 0 && sy < 3;
        std::pair<int, int> want = inside ? std::pair{sx, sy} : std::pair{-1, -1};
        EXPECT_EQ(SourceAt(x, y), want) << "blit to " << c.x << "," << c.y << " from " << c.srcX << "," << c.srcY
                                        << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BlitFixture, BitBltWithinOneBitmapCopiesOverlappingBlocksWhole) {
  // Scrolling down by one row: each row must be read before it is written.
  ASSERT_TRUE(BitBlt(src, 0, 1, 4, 2, src, 0, 0, SRCCOPY));
  // Row 1 now holds the old row 0 and row 2 the old row 1. Copying from the top down in place
  // would have put 0x010003 into row 2 as well.
  EXPECT_EQ(GetPixel(src, 2, 1), static_cast<COLORREF>(0x010003));
  EXPECT_EQ(GetPixel(src, 2, 2), static_cast<COLORREF>(0x020003));
  ASSERT_TRUE(BitBlt(src, 1, 0, 3, 1, src, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(src, 1, 0), static_cast<COLORREF>(0x010001));
  EXPECT_EQ(GetPixel(src, 3, 0), static_cast<COLORREF>(0x010003));
}

TEST_F(BlitFixture, BitBltWithAPatternOperationNeedsNoSource) {
  PatBlt(dst, 0, 0, 5, 5, WHITENESS);
  EXPECT_TRUE(BitBlt(dst, 1, 1, 2, 2, 0, 0, 0, BLACKNESS));
  EXPECT_EQ(GetPixel(dst, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst, 3, 3), RGB(255, 255, 255));
  EXPECT_FALSE(BitBlt(dst, 0, 0, 2, 2, 0, 0, 0, SRCCOPY)) << "a copy needs a source";
  EXPECT_FALSE(BitBlt(0, 0, 0, 2, 2, src, 0, 0, SRCCOPY));
}

TEST_F(BlitFixture, EveryDrawingCallMarksWhatItChanged) {
  platform::Surface& s = Pixels(dstBitmap);
  // TakeDirty hands over the marked rectangles and forgets them, so this call discards what came
  // before and each check below sees one drawing call's changes.
  s.TakeDirty();
  BitBlt(dst, -2, 3, 4, 3, src, 0, 0, SRCCOPY);
  EXPECT_EQ(s.TakeDirty(), (std::vector<platform::Rect>{{0, 3, 2, 5}}));
  // These pixels were black already: the marks follow the area drawn, clipped to the bitmap, not a
  // comparison of values.
  PatBlt(dst, 4, 0, 3, 2, BLACKNESS);
  EXPECT_EQ(s.TakeDirty(), (std::vector<platform::Rect>{{4, 0, 5, 2}}));
  PatBlt(dst, 0, 0, 1, 1, DSTINVERT);
  EXPECT_EQ(s.TakeDirty(), (std::vector<platform::Rect>{{0, 0, 1, 1}}));
  SetPixel(dst, 2, 2, kRed);
  EXPECT_EQ(s.TakeDirty(), (std::vector<platform::Rect>{{2, 2, 3, 3}}));
  MoveTo(dst, 0, 0);
  // The marked box includes the end point (3, 2), although LineTo does not draw it, so it is a
  // little larger than the change.
  LineTo(dst, 3, 2);
  EXPECT_EQ(s.TakeDirty(), (std::vector<platform::Rect>{{0, 0, 4, 3}}));
  BitBlt(dst, 20, 20, 4, 3, src, 0, 0, SRCCOPY);
  EXPECT_TRUE(s.TakeDirty().empty()) << "nothing visible changed";
}

TEST_F(GdiTest, LinesLeaveOutTheirEndPoint) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(5, 4, &bitmap);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  EXPECT_EQ(MoveTo(dc, 0, 0), 0u);
  LineTo(dc, 4, 0);  // right
  LineTo(dc, 4, 3);  // down
  LineTo(dc, 0, 3);  // left
  // MoveTo returns the previous position, x in the low word and y in the high one. It is (0, 3):
  // LineTo moves to its end point without drawing it, so that pixel stays black below.
  EXPECT_EQ(MoveTo(dc, 1, 1), static_cast<DWORD>(MAKELONG(0, 3)));
  LineTo(dc, 3, 3);  // diagonal
  EXPECT_EQ(Picture(Pixels(bitmap)),
            "#####\n"
            ".#..#\n"
            "..#.#\n"
            ".####\n");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, ColoursAreRedGreenBlueFromTheLowByteUp) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(2, 1, &bitmap);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(Pixels(bitmap).pixel(0, 0), 0x123456u);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(SetPixel(dc, 2, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, IntersectClipRectNarrowsDrawingUntilRestored) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(4, 2, &bitmap);
  int saved = SaveDC(dc);
  EXPECT_EQ(IntersectClipRect(dc, 1, 0, 3, 5), SIMPLEREGION);
  PatBlt(dc, 0, 0, 4, 2, WHITENESS);
  EXPECT_EQ(Picture(Pixels(bitmap)), ".##.\n.##.\n");
  // Columns 1 to 2 and column 3 have nothing in common. IntersectClipRect can only shrink the
  // clip, so the saved state is the way back to the whole bitmap.
  EXPECT_EQ(IntersectClipRect(dc, 3, 0, 4, 2), NULLREGION);
  PatBlt(dc, 0, 0, 4, 2, BLACKNESS);
  EXPECT_EQ(Picture(Pixels(bitmap)), ".##.\n.##.\n");
  RestoreDC(dc, saved);
  PatBlt(dc, 0, 0, 4, 2, WHITENESS);
  EXPECT_EQ(Picture(Pixels(bitmap)), "####\n####\n");
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, FramesAndInversionsForControls) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(5, 4, &bitmap);
  RECT all{0, 0, 5, 4};
  EXPECT_EQ(FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(Picture(Pixels(bitmap)), "#####\n#...#\n#...#\n#####\n");
  RECT inner{1, 1, 4, 3};
  InvertRect(dc, &inner);
  EXPECT_EQ(Picture(Pixels(bitmap)), "#####\n#####\n#####\n#####\n");
  PatBlt(dc, 0, 0, 5, 4, BLACKNESS);
  DrawFocusRect(dc, &all);
  const std::string dotted = Picture(Pixels(bitmap));
  // The frame inverts its border pixels where x + y is even: row 0 starts at column 0, row 3 at
  // column 1. Inverting is also why a second identical call restores the picture.
  EXPECT_EQ(dotted, "#.#.#\n.....\n#...#\n.#.#.\n");
  DrawFocusRect(dc, &all);
  EXPECT_EQ(Picture(Pixels(bitmap)), ".....\n.....\n.....\n.....\n") << "a second focus frame takes the first away";
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace gdi_test
