// Fonts and text, with a block font whose pixels a test can predict.
#include "gdi_fixture.h"
#include "platform/base/host.h"

namespace gdi_test {
namespace {

using platform::testing::LiveDeviceContexts;
using platform::testing::LiveGdiObjects;

// Checks text measuring and drawing through the GDI calls against exact pixels. The expected
// numbers follow from the block font: a character advances 6 pixels, and its ink starts one pixel
// in from the left and top of its cell, is 4 wide and ends 2 above the cell's bottom. Text is
// drawn in red, which InkBox finds when no colour is given, so passing 0xFFFFFF looks for painted
// background instead. Tests on TextFixture usually call Open, draw or measure, and leave the
// release to TearDown, which also checks that no object or DC is left over.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Holds one memory DC with its bitmap and font. The members start at 0 so that TearDown can tell
// whether a test made a DC at all.
struct TextFixture : GdiTest {
  HBITMAP bitmap = 0;
  HDC dc = 0;
  HFONT font = 0;
  HGDIOBJ oldFont = 0;

  // The negative height goes into lfHeight, and tmHeight then comes back as the positive value.
  // The previous font is kept because TearDown must select it again before the new one can be
  // deleted.
  void Open(int width, int height, int fontHeight) {
    dc = MemoryDc(width, height, &bitmap);
    LOGFONT lf = Font("Arial", -fontHeight);
    font = CreateFontIndirect(&lf);
    oldFont = SelectObject(dc, font);
    SetTextColor(dc, kRed);
  }
  // The order matters: the old font goes back in before the test's font is deleted, and the DC
  // goes before the bitmap that was selected in it. The counts are checked after that, so a test
  // that creates further objects has to free them itself.
  void TearDown() override {
    if (dc != 0) {
      SelectObject(dc, oldFont);
      DeleteObject(font);
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
    EXPECT_EQ(LiveGdiObjects(), 0);
    EXPECT_EQ(LiveDeviceContexts(), 0);
    GdiTest::TearDown();
  }
  const platform::Surface& Surface() const { return *platform::internal::SurfaceOfBitmap(bitmap); }
};

// Does without Open, because the failure must be switched on between making the DC and making the
// font.
TEST_F(TextFixture, AFailedFontCreationGivesNoFontAndTheDcKeepsItsOwn) {
  dc = MemoryDc(4, 4, &bitmap);
  platform::testing::TestSeams().failCreateFont = true;
  LOGFONT lf = Font("Arial", -30);
  EXPECT_EQ(CreateFontIndirect(&lf), 0);
  EXPECT_EQ(LiveGdiObjects(), 1) << "only the bitmap";
  // Selecting the null handle of a failed creation returns 0 and leaves the current font in place,
  // as the system height below confirms.
  EXPECT_EQ(SelectObject(dc, 0), 0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, kSystemHeight);
  platform::testing::TestSeams().failCreateFont = false;
  // The result is stored in the fixture's member so that TearDown deselects and deletes it.
  EXPECT_NE(font = CreateFontIndirect(&lf), 0);
  oldFont = SelectObject(dc, font);
  // The font handed back is the system font, so the earlier selection of 0 did not displace it.
  EXPECT_EQ(oldFont, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(CreateFontIndirect(nullptr), 0);
}

// A height of 20 splits into 18 above the baseline and 2 below. A null metrics pointer and a null
// DC each make the call fail.
TEST_F(TextFixture, GetTextMetricsDescribesTheSelectedFont) {
  Open(4, 4, 20);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAscent, 18);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmAveCharWidth, BlockFont::kAdvance);
  EXPECT_FALSE(GetTextMetrics(dc, nullptr));
  EXPECT_FALSE(GetTextMetrics(0, &tm));
}

TEST_F(GdiTest, FontsAreOpenedOncePerLogFontAndOnlyWhenUsed) {
  HDC dc = CreateCompatibleDC(0);
  LOGFONT big = Font("Arial", -20);
  LOGFONT small = Font("Arial", -10);
  TEXTMETRIC tm;
  // Three rounds of three fonts create nine handles from two distinct descriptions. Deleting a
  // handle must not drop the opened face, or later rounds would raise the counts.
  for (int round = 0; round < 3; ++round) {
    for (const LOGFONT* lf : {&big, &small, &big}) {
      HFONT font = CreateFontIndirect(lf);
      HGDIOBJ old = SelectObject(dc, font);
      GetTextMetrics(dc, &tm);
      EXPECT_EQ(tm.tmHeight, -lf->lfHeight);
      SelectObject(dc, old);
      DeleteObject(font);
    }
  }
  HFONT unused = CreateFontIndirect(&small);
  DeleteObject(unused);
  // The keys are face name and lfHeight, and each of the two was opened a single time.
  EXPECT_EQ(opens, (std::map<std::string, int>{{"Arial/-20", 1}, {"Arial/-10", 1}}));
  DeleteDC(dc);
}

TEST_F(GdiTest, StockFontsOpenTheirFaces) {
  HDC dc = CreateCompatibleDC(0);
  TEXTMETRIC tm;
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  GetTextMetrics(dc, &tm);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, kSystemHeight);
  // Measuring with the system font adds no entry here, so just the variable-width stock font goes
  // through the counted opening of faces.
  EXPECT_EQ(opens, (std::map<std::string, int>{{"Helv/13", 1}}));
  DeleteDC(dc);
}

// The rectangle starts at (2, 3) rather than at zero, so that a result which forgets the origin
// shows up. DT_CALCRECT keeps left and top and moves right and bottom to fit the text.
TEST_F(TextFixture, CalcRectMeasuresWithoutDrawing) {
  Open(4, 4, 10);
  constexpr UINT kOneLine = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;
  struct Case {
    const char* name;
    const char* text;
    int count;
    UINT format;
    int rectWidth;  // the width handed in, for word breaks
    int wantWidth, wantHeight;
  };
  // Widths are characters times 6. With tabs, "a\tb" puts b in the ninth column, so 9 * 6 = 54. In
  // the word break case "aa bb" is exactly 30 wide and still fits, which leaves "cc" for a second
  // line. "cd e" is the longest of four lines, giving 24 by 40.
  const Case cases[] = {
      {"one line", "Hello", -1, kOneLine, 0, 30, 10},
      {"count limits the text", "Hello", 3, kOneLine, 0, 18, 10},
      {"no prefix: & is a character", "a&b", -1, kOneLine, 0, 18, 10},
      {"prefix: & marks the next character", "a&b", -1, DT_CALCRECT | DT_SINGLELINE, 0, 12, 10},
      {"prefix: && is one &", "&&x&", -1, DT_CALCRECT | DT_SINGLELINE, 0, 12, 10},
      {"empty text is one empty line", "", -1, kOneLine, 0, 0, 10},
      {"a single line keeps line breaks", "ab\ncd", -1, kOneLine, 0, 30, 10},
      {"lines break at CR LF, LF and CR", "ab\r\ncd e\rf\ng", -1, DT_CALCRECT | DT_NOPREFIX, 0, 24, 40},
      {"word breaks", "aa bb cc", -1, DT_CALCRECT | DT_WORDBREAK, 30, 30, 20},
      {"a long word keeps its own line", "aaaaaaaa bb", -1, DT_CALCRECT | DT_WORDBREAK, 12, 48, 20},
      {"tabs expand to eight columns", "a\tb", -1, kOneLine | DT_EXPANDTABS, 0, 54, 10},
  };
  for (const Case& c : cases) {
    // RECT holds 16-bit fields, and brace initialisation refuses a narrowing int, hence the cast.
    RECT r{2, 3, static_cast<std::int16_t>(2 + c.rectWidth), 100};
    int height = DrawText(dc, c.text, c.count, &r, c.format);
    EXPECT_EQ(height, c.wantHeight) << c.name;
    EXPECT_EQ(r.left, 2) << c.name;
    EXPECT_EQ(r.top, 3) << c.name;
    EXPECT_EQ(r.right, 2 + c.wantWidth) << c.name;
    EXPECT_EQ(r.bottom, 3 + c.wantHeight) << c.name;
  }
  EXPECT_EQ(InkBox(Surface()), platform::Rect{}) << "measuring drew text";
  EXPECT_EQ(InkBox(Surface(), 0xFFFFFF), platform::Rect{}) << "measuring painted a background";
}

// In the picture '#' is white background, 'r' red ink and '.' untouched black. Two 6 by 6 cells
// fill the rectangle from (1, 1) to (13, 7) exactly.
TEST_F(TextFixture, DrawTextPaintsTheCellInTheBackgroundColourWhenOpaque) {
  Open(14, 8, 6);
  SetBkColor(dc, RGB(255, 255, 255));
  RECT r{1, 1, 13, 7};
  EXPECT_EQ(DrawText(dc, "ab", -1, &r, DT_SINGLELINE | DT_NOPREFIX), 6);
  EXPECT_EQ(Picture(Surface()),
            "..............\n"
            ".############.\n"
            ".#rrrr##rrrr#.\n"
            ".#rrrr##rrrr#.\n"
            ".#rrrr##rrrr#.\n"
            ".############.\n"
            ".############.\n"
            "..............\n");
  // Wipes the white cells of the opaque pass, which would otherwise be found by the background
  // check below.
  PatBlt(dc, 0, 0, 14, 8, BLACKNESS);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, "ab", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(InkBox(Surface(), 0xFFFFFF), platform::Rect{}) << "transparent text paints no background";
  EXPECT_EQ(InkBox(Surface()), (platform::Rect{2, 2, 12, 5}));
}

// The rectangle is one cell wide, so b, whose ink runs from x 8 to 12, is cut off entirely. With
// DT_NOCLIP it appears beyond the right edge.
TEST_F(TextFixture, DrawTextClipsToItsRectangleUnlessToldNotTo) {
  Open(14, 8, 6);
  RECT r{1, 1, 7, 7};
  DrawText(dc, "ab", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(InkBox(Surface()), (platform::Rect{2, 2, 6, 5}));
  EXPECT_EQ(InkBox(Surface(), 0xFFFFFF), (platform::Rect{1, 1, 7, 7}));
  DrawText(dc, "ab", -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  EXPECT_EQ(InkBox(Surface()), (platform::Rect{2, 2, 12, 5}));
}

// "ab" is 12 by 6 in a 30 by 20 rectangle. Centred it starts at (30 - 12) / 2 = 9, and the ink one
// pixel later at 10. To the right it starts at 18, vertically centred at 7 and at the bottom at
// 14, each plus one for the ink.
TEST_F(TextFixture, DrawTextAlignsWithinItsRectangle) {
  Open(30, 20, 6);
  SetBkMode(dc, TRANSPARENT);
  struct Case {
    UINT format;
    int inkLeft, inkTop;
  };
  const Case cases[] = {
      {DT_SINGLELINE, 1, 1},
      {DT_SINGLELINE | DT_CENTER, 10, 1},
      {DT_SINGLELINE | DT_RIGHT, 19, 1},
      {DT_SINGLELINE | DT_VCENTER, 1, 8},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 19, 15},
      {DT_VCENTER, 1, 1},  // vertical placement is for single lines only
  };
  for (const Case& c : cases) {
    // The surface is cleared for each case, since InkBox would otherwise span the ink of earlier
    // ones too.
    PatBlt(dc, 0, 0, 30, 20, BLACKNESS);
    RECT r{0, 0, 30, 20};
    DrawText(dc, "ab", -1, &r, c.format);
    platform::Rect ink = InkBox(Surface());
    EXPECT_EQ(ink.left, c.inkLeft) << c.format;
    EXPECT_EQ(ink.top, c.inkTop) << c.format;
  }
}

TEST_F(TextFixture, APrefixUnderlinesItsCharacterUnlessNoPrefixIsAsked) {
  Open(24, 6, 6);
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 24, 6};
  DrawText(dc, "a&bc", -1, &r, DT_SINGLELINE);
  const std::string underlined = Picture(Surface());
  // A picture row is 24 characters and a line break, so offset 5 * 25 is the sixth and last row.
  // The underline spans b's whole cell, x 6 to 12.
  EXPECT_EQ(underlined.substr(5 * 25), "......rrrrrr............\n") << underlined;
  EXPECT_EQ(InkBox(Surface()).right, 17) << "three characters";

  PatBlt(dc, 0, 0, 24, 6, BLACKNESS);
  DrawText(dc, "a&bc", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  const std::string plain = Picture(Surface());
  EXPECT_EQ(plain.substr(5 * 25), "........................\n") << plain;
  EXPECT_EQ(InkBox(Surface()).right, 23) << "four characters, '&' among them";
}

// A width of 13 holds one two-letter word per line, so three lines of 6 make 18. The spare pixel,
// (13 - 12) / 2, rounds down to 0, which leaves the ink at x 1. The last line starts at 12 and its
// ink ends at 16.
TEST_F(TextFixture, MultipleLinesStackByTheLineHeight) {
  Open(20, 20, 6);
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 13, 20};
  EXPECT_EQ(DrawText(dc, "ab cd ef", -1, &r, DT_WORDBREAK | DT_CENTER), 18);
  platform::Rect ink = InkBox(Surface());
  EXPECT_EQ(ink, (platform::Rect{1, 1, 11, 16}));
}

TEST_F(TextFixture, TextOutAndGetTextExtent) {
  Open(20, 10, 6);
  // The extent packs the width, 3 * 6 = 18, into the low word and the height into the high word.
  EXPECT_EQ(GetTextExtent(dc, "abc", 3), static_cast<DWORD>(18 | (6 << 16)));
  // Unlike DrawText, GetTextExtent does not take -1 as "up to the terminator"; it answers 0.
  EXPECT_EQ(GetTextExtent(dc, "abc", -1), 0u);
  SetBkMode(dc, TRANSPARENT);
  // The count of 1 stops the drawing after a, so the ink ends at x 8.
  EXPECT_TRUE(TextOut(dc, 3, 2, "ab", 1));
  EXPECT_EQ(InkBox(Surface()), (platform::Rect{4, 3, 8, 6}));
}

// How the saver prepares its text bitmap: measured, a bitmap of that size
// made black, the text drawn at (2, 2) on black, everything let go again.
TEST_F(GdiTest, TheTextBitmapRecipeGivesTextOnBlackAndLeaksNothing) {
  struct Case {
    bool fontFails;
    int wantHeight;
  };
  // The second case lets the font creation fail: the recipe then runs with a null font handle and
  // must give the same picture in the system font's height.
  for (const Case& c : {Case{false, 10}, Case{true, kSystemHeight}}) {
    platform::testing::TestSeams().failCreateFont = c.fontFails;
    HDC screen = CreateCompatibleDC(0);
    HDC dc = CreateCompatibleDC(screen);
    LOGFONT lf = Font("Arial", -10);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ASSERT_EQ(tm.tmHeight, c.wantHeight);
    SetTextColor(dc, kRed);
    SetMapMode(dc, MM_TEXT);
    RECT r{2, 2, 0, 0};
    DrawText(dc, "a&b", 3, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_EQ(r.right, 2 + 18);
    ASSERT_EQ(r.bottom, 2 + c.wantHeight);
    // Adds a second line height below the text. For a height of 10, bottom goes from 12 to 22.
    r.bottom = static_cast<std::int16_t>(r.bottom + tm.tmHeight);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right + 6, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // Filling with white first makes any pixel that the black rectangle misses visible to the last
    // InkBox check.
    PatBlt(dc, 0, 0, r.right + 6, r.bottom, WHITENESS);  // whatever was there before
    SetBkColor(dc, 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Starting at -1 puts the left and top border outside the bitmap, while the exclusive right
    // and bottom reach its last column and row.
    Rectangle(dc, -1, -1, r.right + 6, r.bottom);
    DrawText(dc, "a&b", 3, &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // Taking the bitmap out before the DC is deleted leaves it free to be examined and then
    // deleted by the test.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteDC(screen);

    const platform::Surface& s = Pixels(bitmap);
    EXPECT_EQ(s.width(), 26);
    EXPECT_EQ(s.height(), 2 + 2 * c.wantHeight);
    EXPECT_EQ(InkBox(s), (platform::Rect{3, 3, 19, 2 + c.wantHeight - 2}));
    EXPECT_EQ(InkBox(s, 0xFFFFFF), platform::Rect{}) << "every other pixel black";
    DeleteObject(bitmap);
    EXPECT_EQ(LiveGdiObjects(), 0);
    EXPECT_EQ(LiveDeviceContexts(), 0);
  }
}

// With both font functions returning null, measuring collapses the rectangle onto its corner and
// drawing reports a height of 0. TextOut and GetTextMetrics still succeed, and no background is
// painted either.
TEST_F(GdiTest, WithoutAnyFaceTextMeasuresEmptyAndDrawsNothing) {
  platform::internal::SetFontSource({[](const platform::text::FontSpec&) { return nullptr; }, [] { return nullptr; }});
  HBITMAP bitmap = 0;
  HDC dc = MemoryDc(10, 10, &bitmap);
  RECT r{2, 2, 0, 0};
  EXPECT_EQ(DrawText(dc, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), 0);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.bottom, 2);
  RECT box{0, 0, 10, 10};
  EXPECT_EQ(DrawText(dc, "abc", -1, &box, DT_SINGLELINE), 0);
  EXPECT_TRUE(TextOut(dc, 0, 0, "abc", 3));
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 0);
  EXPECT_EQ(InkBox(Pixels(bitmap), 0xFFFFFF), platform::Rect{});
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// A host that does nothing but count beeps. The counter belongs to the caller and must outlive the
// host, which keeps a bare pointer to it.
class CountingHost : public platform::Host {
 public:
  explicit CountingHost(int* beeps) : beeps_(beeps) {}
  std::string_view Name() const override { return "counting"; }
  SIZE ScreenSize() override { return {640, 480}; }
  std::uint32_t TickCount() override { return 0; }
  platform::TimeOfDay LocalTime() override { return {}; }
  bool NextEvent(platform::InputEvent&, std::optional<std::uint32_t>) override { return false; }
  POINT CursorPos() override { return {}; }
  void SetCursorPos(POINT) override {}
  void SetCursorVisible(bool) override {}
  void Beep() override { ++*beeps_; }
  void Attach(const platform::WindowSystemView*) override {}
  void Present() override {}

 private:
  int* beeps_;
};

TEST_F(GdiTest, MessageBeepSoundsThroughTheHostAndIsCounted) {
  int heard = 0;
  platform::SetHost(std::make_unique<CountingHost>(&heard));
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(0xFFFF));
  EXPECT_EQ(platform::testing::BeepCount(), 2);
  EXPECT_EQ(heard, 2);
  // Resetting the layer clears its own beep count, which is separate from the host's counter.
  platform::testing::ResetLayer();
  EXPECT_EQ(platform::testing::BeepCount(), 0);
  // Takes the counting host out again, as its pointer leads to the local `heard`.
  platform::SetHost(nullptr);
}

}  // namespace
}  // namespace gdi_test
