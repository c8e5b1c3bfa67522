// Handles, selection and the life of objects and device contexts.
#include <cstring>
#include <set>
#include <vector>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

using platform::testing::LiveDeviceContexts;
using platform::testing::LiveGdiObjects;

// Each cycle takes three handles, so the loop asks for 300000 in all. The test further down that
// takes every handle shows that fewer than 70000 can exist at once, so this one passes only if
// deleted handles become usable again.
TEST_F(GdiTest, ThousandsOfCreateDeleteCyclesLeakNothingAndNeverRunOutOfHandles) {
  // The saver creates and deletes a DC, a bitmap and a font at every
  // rendering, and a memory DC at every tick, for hours.
  LOGFONT lf = Font("Arial", -20);
  for (int i = 0; i < 100000; ++i) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 4);
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(dc, 0) << "cycle " << i;
    ASSERT_NE(bm, 0) << "cycle " << i;
    ASSERT_NE(font, 0) << "cycle " << i;
    // The old selections are kept so that they can be put back: DeleteObject refuses a font that
    // is still selected, and here the font goes before the DC does.
    HGDIOBJ oldBitmap = SelectObject(dc, bm);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    ASSERT_TRUE(DeleteObject(font));
    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(bm));
  }
  EXPECT_EQ(LiveGdiObjects(), 0);
  EXPECT_EQ(LiveDeviceContexts(), 0);
}

TEST_F(GdiTest, CountersFollowLiveObjectsAndHandlesAreDistinct) {
  std::vector<HBRUSH> brushes;
  std::set<HANDLE> seen;
  for (int i = 0; i < 1000; ++i) {
    brushes.push_back(CreateSolidBrush(RGB(1, 2, 3)));
    seen.insert(brushes.back());
  }
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(a);
  seen.insert(a);
  seen.insert(b);
  // 1000 brushes and 2 DCs. A set drops repeats, so a DC that shared its number with a brush would
  // bring the size below 1002.
  EXPECT_EQ(seen.size(), 1002u);
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_EQ(LiveGdiObjects(), 1000);
  EXPECT_EQ(LiveDeviceContexts(), 2);
  for (HBRUSH h : brushes) EXPECT_TRUE(DeleteObject(h));
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_EQ(LiveGdiObjects(), 0);
  EXPECT_EQ(LiveDeviceContexts(), 0);
  // A deleted handle is no object any more.
  EXPECT_FALSE(DeleteObject(brushes.front()));
  EXPECT_FALSE(DeleteDC(a));
}

TEST_F(GdiTest, WhenEveryHandleIsTakenCreationFailsCleanlyAndRecovers) {
  std::vector<HBRUSH> brushes;
  for (;;) {
    HBRUSH h = CreateSolidBrush(0);
    if (h == 0) break;
    brushes.push_back(h);
    // Ends the test if creation never fails; the loop has no other way out.
    ASSERT_LT(brushes.size(), 70000u);
  }
  EXPECT_GT(brushes.size(), 60000u);
  // DCs draw on the same supply of handles as brushes, and a refused DC must not be counted as
  // live.
  EXPECT_EQ(CreateCompatibleDC(0), 0);
  EXPECT_EQ(LiveDeviceContexts(), 0);
  // One free handle is enough for a DC, so the bitmap, brush, pen and font it starts with must not
  // need handles from the same supply.
  DeleteObject(brushes.back());
  brushes.pop_back();
  HDC dc = CreateCompatibleDC(0);
  EXPECT_NE(dc, 0);
  DeleteDC(dc);
  for (HBRUSH h : brushes) DeleteObject(h);
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, StockObjectsAreFixedNeverDeletedAndNotCounted) {
  for (int index :
       {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN,
        OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
    HGDIOBJ h = GetStockObject(index);
    ASSERT_NE(h, 0) << index;
    EXPECT_EQ(GetStockObject(index), h);
    // Deleting a stock object reports success but does nothing: the next lines get the same
    // handle, and GetObject still returns a size for it.
    EXPECT_TRUE(DeleteObject(h)) << index;
    EXPECT_EQ(GetStockObject(index), h);
    EXPECT_NE(GetObject(h, 0, nullptr), 0) << "still an object: " << index;
  }
  EXPECT_EQ(LiveGdiObjects(), 0);
  // 9 and 15 are numbers within the stock range that the list above does not use; -1 lies below
  // it, 17 and 1000 above.
  for (int index : {-1, 9, 15, 17, 1000}) EXPECT_EQ(GetStockObject(index), 0) << index;
}

TEST_F(GdiTest, SelectObjectReturnsWhatWasSelectedBefore) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  LOGFONT lf = Font("Arial", 12);
  HFONT font = CreateFontIndirect(&lf);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);

  // A new DC starts with stock objects selected, so the first SelectObject of each kind hands
  // those back.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  HGDIOBJ defaultBitmap = SelectObject(dc, bitmap);
  EXPECT_NE(defaultBitmap, 0);
  BITMAP bm;
  ASSERT_EQ(GetObject(defaultBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);

  // Going the other way, each call returns the created object and so lets go of it; this is what
  // allows the deletions below while the DC still exists.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);
  EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), font);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  for (HGDIOBJ h : {HGDIOBJ(brush), HGDIOBJ(pen), HGDIOBJ(font), HGDIOBJ(bitmap)}) EXPECT_TRUE(DeleteObject(h));
  DeleteDC(dc);
}

TEST_F(GdiTest, SelectingNothingOrSomethingInvalidChangesNothing) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(2, 1, &bitmap);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HBRUSH gone = CreateSolidBrush(0);
  DeleteObject(gone);
  HDC otherDc = CreateCompatibleDC(0);
  // No handle, a deleted one, a DC's and an arbitrary number. SelectObject returns 0 for each and
  // keeps the current selection.
  for (HGDIOBJ h : {HGDIOBJ(0), HGDIOBJ(gone), HGDIOBJ(otherDc), HGDIOBJ(0xFFFF)}) {
    EXPECT_EQ(SelectObject(dc, h), 0) << h;
  }
  EXPECT_EQ(SelectObject(0, GetStockObject(BLACK_BRUSH)), 0);
  // Still the white brush, still the same bitmap.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 1, PATCOPY));
  EXPECT_EQ(Picture(Pixels(bitmap)), "##\n");
  DeleteDC(otherDc);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, ASelectedObjectIsNotDeletedUntilItIsLetGo) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(4, 4, &bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The refusal leaves the brush intact and still selected, which is why both objects are counted
  // as live below.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(LiveGdiObjects(), 2);
  SelectObject(dc, oldBrush);
  EXPECT_TRUE(DeleteObject(brush));
  // Deleting the DC lets go of its bitmap without a SelectObject back.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, ABitmapLivesInOneMemoryDcAtATime) {
  HBITMAP bitmap = 0;
  HDC first = MemoryDc(4, 4, &bitmap);
  HDC second = CreateCompatibleDC(first);
  // A bitmap already selected in another DC is refused with 0; once that DC is deleted, the same
  // call succeeds.
  EXPECT_EQ(SelectObject(second, bitmap), 0);
  // Selecting it again where it already is is fine.
  EXPECT_EQ(SelectObject(first, bitmap), bitmap);
  DeleteDC(first);
  EXPECT_NE(SelectObject(second, bitmap), 0);
  DeleteDC(second);
  DeleteObject(bitmap);
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, GetObjectDescribesABitmap) {
  HBITMAP bitmap = CreateCompatibleBitmap(0, 413, 61);
  BITMAP bm;
  // A null buffer asks only how many bytes the description takes.
  EXPECT_EQ(GetObject(bitmap, sizeof bm, nullptr), static_cast<int>(sizeof bm));
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 413);
  EXPECT_EQ(bm.bmHeight, 61);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmPlanes, 1);
  // Four bytes a pixel and no padding: 413 x 4 = 1652 bytes a row.
  EXPECT_EQ(bm.bmWidthBytes, 413 * 4);

  // A short buffer gets only what fits; nothing beyond it is written.
  struct {
    BITMAP head;
    char guard[8];
  } shortBuffer{};
  std::memset(shortBuffer.guard, 0x5A, sizeof shortBuffer.guard);
  // Four bytes reach to the end of bmWidth and stop before bmHeight, which keeps the 0 it was
  // initialised with. The 0x5A bytes behind the structure would show a write past its end.
  EXPECT_EQ(GetObject(bitmap, 4, &shortBuffer.head), 4);
  EXPECT_EQ(shortBuffer.head.bmWidth, 413);
  EXPECT_EQ(shortBuffer.head.bmHeight, 0);
  EXPECT_EQ(shortBuffer.guard[0], 0x5A);
  EXPECT_EQ(GetObject(0, sizeof bm, &bm), 0);
  DeleteObject(bitmap);
}

TEST_F(GdiTest, BitmapSizesAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    int width, height;
    int wantWidth, wantHeight;  // 0: refused
  };
  // A zero side gives a 1 x 1 bitmap, while a negative one is refused. 30000 x 30000 has sides
  // that fit in 16 bits, but at four bytes a pixel it would take 3.6 billion bytes; 32768 is one
  // more than a signed 16-bit field can hold. 3840 x 2160, about 33 million bytes, must still
  // work.
  for (const Case& c : {Case{0, 10, 1, 1}, Case{10, 0, 1, 1}, Case{-1, 10, 0, 0}, Case{10, -5, 0, 0},
                        Case{30000, 30000, 0, 0}, Case{32768, 1, 0, 0}, Case{3840, 2160, 3840, 2160}}) {
    HBITMAP bitmap = CreateCompatibleBitmap(0, c.width, c.height);
    if (c.wantWidth == 0) {
      EXPECT_EQ(bitmap, 0) << c.width << "x" << c.height;
      continue;
    }
    BITMAP bm;
    ASSERT_NE(GetObject(bitmap, sizeof bm, &bm), 0) << c.width << "x" << c.height;
    EXPECT_EQ(bm.bmWidth, c.wantWidth);
    EXPECT_EQ(bm.bmHeight, c.wantHeight);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(CreateCompatibleBitmap(0x7777, 4, 4), 0) << "no such DC";
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, GetObjectDescribesFontsPensAndBrushes) {
  LOGFONT in = Font("Times New Roman", -37);
  in.lfItalic = 1;
  in.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirect(&in);
  LOGFONT out;
  ASSERT_EQ(GetObject(font, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_STREQ(out.lfFaceName, "Times New Roman");
  EXPECT_EQ(out.lfHeight, -37);
  EXPECT_EQ(out.lfWeight, FW_BOLD);
  EXPECT_EQ(out.lfItalic, 1);

  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
  ASSERT_NE(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  DeleteObject(font);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(GdiTest, ANewDcHasTheDocumentedDefaults) {
  HDC dc = CreateCompatibleDC(0);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  // Each setter returns the value it replaces, so a pair of calls checks both the old value and
  // that the new one was stored.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, 0), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetMapMode(dc, 4), MM_TEXT);
  EXPECT_EQ(GetMapMode(dc), 4);
  // Since 0 is no map mode, it can report failure, and the mode set before stays.
  EXPECT_EQ(SetMapMode(dc, 99), 0) << "no such mode";
  EXPECT_EQ(GetMapMode(dc), 4);
  DeleteDC(dc);
  // For a colour, 0 would mean black, so a DC that is gone answers CLR_INVALID instead; the map
  // mode can use 0.
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
  EXPECT_EQ(GetMapMode(dc), 0);
}

TEST_F(GdiTest, SaveDcAndRestoreDcBringBackStateAndSelections) {
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(3, 1, &bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SetTextColor(dc, RGB(9, 9, 9));
  SelectObject(dc, red);
  int first = SaveDC(dc);
  // SaveDC returns the depth of the saved state, counted from 1; RestoreDC takes that number.
  EXPECT_EQ(first, 1);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SetTextColor(dc, RGB(7, 7, 7));
  EXPECT_FALSE(DeleteObject(red)) << "a saved state still holds it";
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(5, 5, 5));

  EXPECT_FALSE(RestoreDC(dc, 3));
  EXPECT_FALSE(RestoreDC(dc, 0));
  // A negative number counts back from the newest state, so -1 restores the second one and removes
  // it. The depths 3 and 0 tried before name no saved state and change nothing.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(7, 7, 7));
  EXPECT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
  // PATCOPY paints with the selected brush, so three red pixels prove that the restored state
  // includes the selection and not just the colours.
  PatBlt(dc, 0, 0, 3, 1, PATCOPY);
  EXPECT_EQ(Picture(Pixels(bitmap)), "rrr\n");
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, DeletingADcWithSavedStatesLetsGoOfEverything) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(0);
  SelectObject(dc, brush);
  SaveDC(dc);
  SaveDC(dc);
  // The brush is held three times, by the current state and by two saved ones, and DeleteDC must
  // drop each hold for the deletion below to succeed.
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, TheScreenDcMeasuresButDrawsNowhere) {
  HDC screen = GetDC(0);
  ASSERT_NE(screen, 0);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(screen, &tm));
  EXPECT_EQ(tm.tmHeight, kSystemHeight);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_FALSE(PatBlt(screen, 0, 0, 10, 10, BLACKNESS));
  EXPECT_EQ(DeleteDC(screen), FALSE) << "a window's DC is released, not deleted";
  // The failed DeleteDC and the release for the wrong window leave the DC alive, so the matching
  // release still returns 1.
  EXPECT_EQ(ReleaseDC(0x1234, screen), 0) << "not that window's";
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(platform::testing::LiveDeviceContexts(), 0);
}

TEST_F(GdiTest, WithoutAWindowThereIsNoWindowDc) {
  // Only a window that the window manager knows gives a DC; a memory DC
  // is not released but deleted.
  EXPECT_EQ(GetDC(0x4321), 0);
  EXPECT_EQ(GetWindowDC(0x4321), 0);
  HDC dc = CreateCompatibleDC(0);
  EXPECT_EQ(ReleaseDC(0, dc), 0);
  EXPECT_EQ(LiveDeviceContexts(), 1);
  DeleteDC(dc);
  EXPECT_EQ(LiveDeviceContexts(), 0);
}

TEST_F(GdiTest, ResetLayerFreesEverything) {
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, CreateCompatibleBitmap(dc, 10, 10));
  CreateSolidBrush(0);
  ASSERT_EQ(LiveGdiObjects(), 2);
  platform::testing::ResetLayer();
  EXPECT_EQ(LiveGdiObjects(), 0);
  EXPECT_EQ(LiveDeviceContexts(), 0);
  // A handle from before the reset must not reach anything afterwards.
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
}

}  // namespace
}  // namespace gdi_test
