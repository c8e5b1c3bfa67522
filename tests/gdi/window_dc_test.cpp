// Window DCs, with a stand-in for the window manager: one top-level surface
// and windows that can move, shrink and go away between drawing calls.
#include <map>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

// Checks that drawing through a window's DC is shifted to the window's origin and clipped to its
// area. The fixture answers the layer's question of where a window is from two tables, one for
// client areas and one for whole windows. Tests change those tables while a DC is out, then look
// at the shared surface. Coordinates passed to GDI calls are relative to the window, while those
// checked on the surface are absolute.
constexpr HWND kWindow = 0x0042;

struct WindowDcTest : GdiTest {
  struct Placement {
    int originX, originY;  // client origin in the surface
    platform::Rect clip;   // surface coordinates
  };
  platform::Surface screen{12, 8, 0};
  std::map<HWND, Placement> windows;
  std::map<HWND, Placement> frames;  // the whole window, for GetWindowDC

  // The client area is 6 by 4 at (4, 2), and the frame adds one pixel on every side.
  void SetUp() override {
    GdiTest::SetUp();
    windows[kWindow] = {4, 2, {4, 2, 10, 6}};
    frames[kWindow] = {3, 1, {3, 1, 11, 7}};
    // The resolver reads the tables when it is called, so a changed entry counts from then on.
    // Returning false says that there is no such window.
    platform::testing::SetDrawTargetResolver([this](HWND hwnd, bool whole, platform::internal::DrawTarget& out) {
      auto& table = whole ? frames : windows;
      auto it = table.find(hwnd);
      if (it == table.end()) return false;
      out.surface = &screen;
      out.originX = it->second.originX;
      out.originY = it->second.originY;
      out.clip = it->second.clip;
      return true;
    });
  }
  // The counts are read before the base fixture is torn down, so a test must have released its DCs
  // and objects by then.
  void TearDown() override {
    EXPECT_EQ(platform::testing::LiveDeviceContexts(), 0);
    EXPECT_EQ(platform::testing::LiveGdiObjects(), 0);
    GdiTest::TearDown();
  }
};

TEST_F(WindowDcTest, DrawingLandsInTheClientAreaAndNowhereElse) {
  HDC dc = GetDC(kWindow);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(platform::testing::LiveDeviceContexts(), 1);
  EXPECT_TRUE(PatBlt(dc, -50, -50, 100, 100, WHITENESS));
  EXPECT_EQ(Picture(screen),
            "............\n"
            "............\n"
            "....######..\n"
            "....######..\n"
            "....######..\n"
            "....######..\n"
            "............\n"
            "............\n");
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  // The surface keeps red in the high byte, as 0xFF0000, whereas a COLORREF keeps it in the low
  // one. GetPixel converts back.
  EXPECT_EQ(screen.pixel(4, 2), 0xFF0000u) << "client 0,0 is the window's origin";
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(ReleaseDC(kWindow, dc), 1);
}

TEST_F(WindowDcTest, TheWindowDcIncludesTheFrame) {
  HDC dc = GetWindowDC(kWindow);
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(InkBox(screen, 0xFFFFFF), (platform::Rect{3, 1, 11, 7}));
  ReleaseDC(kWindow, dc);
}

TEST_F(WindowDcTest, EachCallFindsTheWindowWhereItIsNow) {
  HDC dc = GetDC(kWindow);
  PatBlt(dc, 0, 0, 1, 1, WHITENESS);
  windows[kWindow] = {0, 0, {0, 0, 3, 3}};  // moved and shrunk while the DC is out
  // Asks for x and y from 2 to 7, but the new area ends at 3, so the single pixel (2, 2) is
  // painted.
  PatBlt(dc, 2, 2, 5, 5, WHITENESS);
  EXPECT_EQ(screen.pixel(4, 2), 0xFFFFFFu);
  EXPECT_EQ(screen.pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(screen.pixel(3, 3), 0u) << "beyond the new client area";
  windows.erase(kWindow);  // destroyed while the DC is out
  // The handle is still valid, but the resolver no longer finds its window, so drawing fails.
  EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, BLACKNESS));
  EXPECT_EQ(ReleaseDC(kWindow, dc), 1) << "the DC itself still goes back";
  EXPECT_EQ(GetDC(kWindow), 0);
}

TEST_F(WindowDcTest, BlitsBetweenAWindowAndABitmapKeepToTheWindow) {
  HDC dc = GetDC(kWindow);
  HBITMAP bitmap = 0;
  HDC memory = MemoryDc(3, 3, &bitmap);
  PatBlt(memory, 0, 0, 3, 3, WHITENESS);
  // The saver's blit at a position partly off the client area.
  EXPECT_TRUE(BitBlt(dc, -1, 2, 3, 3, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(InkBox(screen, 0xFFFFFF), (platform::Rect{4, 4, 6, 6}));

  // Copying out of the window reads only the window's own area.
  screen.Fill(screen.bounds(), 0xFFFFFF);
  PatBlt(memory, 0, 0, 3, 3, BLACKNESS);
  // The source starts at surface (2, 1), outside the client area. Of the three columns just x 4
  // lies inside, and of the rows y 2 and 3, so two pixels arrive in the last column. The surface
  // is white all over, so reading too far would show as extra '#'.
  EXPECT_TRUE(BitBlt(memory, 0, 0, 3, 3, dc, -2, -1, SRCCOPY));
  EXPECT_EQ(Picture(Pixels(bitmap)), "...\n..#\n..#\n");
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(kWindow, dc);
}

TEST_F(WindowDcTest, TextAndTheChangedRectanglesFollowTheOrigin) {
  HDC dc = GetDC(kWindow);
  LOGFONT lf = Font("Arial", -4);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 0, 0));
  // Empties the list of changed rectangles, so that the check below sees the text's alone.
  screen.TakeDirty();
  RECT r{0, 0, 6, 4};
  DrawText(dc, "a", 1, &r, DT_SINGLELINE | DT_NOPREFIX);
  // The cell starts at surface (4, 2). At a height of 4 the ink is one row high, from (5, 3) to
  // (9, 4).
  EXPECT_EQ(InkBox(screen, 0xFF0000), (platform::Rect{5, 3, 9, 4}));
  EXPECT_EQ(InkBox(screen, 0xFFFFFF), (platform::Rect{4, 2, 10, 6}));
  // The changed area is the whole 6 by 4 cell, background included, in surface coordinates.
  EXPECT_EQ(screen.TakeDirty(), (std::vector<platform::Rect>{{4, 2, 10, 6}}));
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(kWindow, dc);
}

}  // namespace
}  // namespace gdi_test
