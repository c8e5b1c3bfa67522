/*
 * Takes font requests through the engine and checks what comes out, first as numbers and then as
 * pixels. Spec builds a request and Open resolves it to a shared font; a test then compares that
 * font's metrics and widths, or renders it with Drawn and reduces the surface with Ink to a
 * rectangle or with InkAmount to a brightness sum. The expected names and sizes are those of the
 * Liberation faces, so the tests need these installed where fontconfig finds them. Only the last
 * test goes below OpenFont, matching a face and creating the font in two steps so that it can
 * alter the match in between.
 */
#include "platform/text/font_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "platform/text/face_match.h"
#include "platform/text/freetype_font.h"

namespace {

using platform::Rect;
using platform::Surface;
using platform::text::Font;
using platform::text::FontSpec;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kBlue = 0x0000FF;

// The sign of the height matters: negative asks for a character height (the cell less its internal
// leading), positive for the whole cell, and 0 for the default size.
FontSpec Spec(std::string face, int height, int weight = 400, bool italic = false) {
  FontSpec s;
  s.face = std::move(face);
  s.height = height;
  s.weight = weight;
  s.italic = italic;
  return s;
}

// The expectation records a failure but does not stop the test, and a null font is still returned,
// so a caller has to assert on the result before it uses it.
std::shared_ptr<const Font> Open(const FontSpec& spec) {
  auto font = platform::text::OpenFont(spec);
  EXPECT_NE(font, nullptr) << spec.face;
  return font;
}

// The rectangle of pixels that differ from `background`.
Rect Ink(const Surface& s, std::uint32_t background) {
  // Starts empty and grows by one-pixel rectangles, right and bottom exclusive: a lone pixel at
  // (12, 7) gives {12, 7, 13, 8}. This relies on Union ignoring an empty operand; otherwise the
  // result would be stretched to the origin. A surface without ink gives an empty rectangle.
  Rect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != background) r = platform::Union(r, Rect{x, y, x + 1, y + 1});
  return r;
}

// Adds up the three colour channels, so a white pixel counts 765 and a black one nothing. The sum
// measures ink only on a black surface.
long InkAmount(const Surface& s) {
  long sum = 0;
  for (auto p : s.pixels()) sum += static_cast<long>((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum;
}

// White on black with no background fill, so a pixel's brightness is its coverage. The point (x,
// y) is the top left of the text cell, not the baseline; the default leaves a margin where ink
// that strays left or up still shows. Text wider than the surface is cut, which would spoil a
// measurement.
Surface Drawn(const Font& font, std::string_view text, int w = 300, int h = 40, int x = 10, int y = 5) {
  Surface s(w, h, kBlack);
  font.Draw(s, x, y, text, 0xFFFFFF, std::nullopt, s.bounds());
  return s;
}

// The figures have to agree with each other: 18 above the baseline and 4 below make the cell of
// 22, and 22 less the leading of 3 is the 19 asked for.
TEST(FontEngine, ArialMatchesTheMetricCompatibleFace) {
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  const auto& m = font->Metrics();
  EXPECT_EQ(m.faceName, "Liberation Sans");
  EXPECT_EQ(m.height - m.internalLeading, 19);  // the character height asked for
  EXPECT_EQ(m.height, 22);
  EXPECT_EQ(m.ascent, 18);
  EXPECT_EQ(m.descent, 4);
  EXPECT_EQ(m.internalLeading, 3);
  EXPECT_EQ(m.externalLeading, 1);
  EXPECT_EQ(m.aveCharWidth, 8);
  EXPECT_EQ(m.weight, 400);
  EXPECT_FALSE(m.italic);
  EXPECT_EQ(m.pitchAndFamily & 0xF0, 0x20);  // a sans face
  EXPECT_EQ(m.pitchAndFamily & 0x01, 0x01);  // of variable pitch

  auto italic = Open(Spec("Arial", -19, 400, true));
  ASSERT_NE(italic, nullptr);
  EXPECT_EQ(italic->MeasureWidth("The Pellimar Series"), 168);
}

// Loaded ahead on a thread of its own, as the program starts, the
// configuration gives the first font what loading it there and then would;
// asking again changes nothing. (Each test runs in a process of its own.)
TEST(FontEngine, AConfigurationLoadedAheadGivesTheSameFaces) {
  platform::text::PreloadFontConfiguration();
  platform::text::PreloadFontConfiguration();
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Metrics().faceName, "Liberation Sans");
  EXPECT_EQ(font->Metrics().height, 22);
  EXPECT_NE(platform::text::LockFontconfig().config, nullptr);
}

TEST(FontEngine, HeightsFollowTheFontRequestRules) {
  // Each size is asked for both ways. With 19, the request -19 must give height less leading = 19,
  // while +19 must give ascent plus descent = 19. Rounding may not use up the descent even at 8.
  for (int h : {8, 11, 13, 16, 19, 24, 37, 72}) {
    auto character = Open(Spec("Arial", -h));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Metrics().height - character->Metrics().internalLeading, h) << -h;
    auto cell = Open(Spec("Arial", h));
    ASSERT_NE(cell, nullptr);
    const auto& m = cell->Metrics();
    EXPECT_EQ(m.height, h);
    EXPECT_EQ(m.ascent + m.descent, h);
    EXPECT_GT(m.descent, 0) << h;
  }
  auto byDefault = Open(Spec("Arial", 0));
  ASSERT_NE(byDefault, nullptr);
  EXPECT_EQ(byDefault->Metrics().height, 16);
}

TEST(FontEngine, WidthScalesTheAverageCharacter) {
  auto normal = Open(Spec("Arial", -19));
  FontSpec wideSpec = Spec("Arial", -19);
  wideSpec.width = 16;
  auto wide = Open(wideSpec);
  ASSERT_TRUE(normal && wide);
  EXPECT_NEAR(wide->Metrics().aveCharWidth, 16, 1);
  EXPECT_EQ(wide->Metrics().height, normal->Metrics().height);
  // With the average width of 8 that this size has, the ratio is 2, so the ten letters must come
  // out about twice as wide, give or take a tenth. The height must not follow the width.
  const double ratio = 16.0 / normal->Metrics().aveCharWidth;
  EXPECT_NEAR(wide->MeasureWidth("abcdefghij"), normal->MeasureWidth("abcdefghij") * ratio,
              normal->MeasureWidth("abcdefghij") * ratio * 0.1);
}

TEST(FontEngine, StylesResolveToRealFaces) {
  auto regular = Open(Spec("Arial", -19));
  auto bold = Open(Spec("Arial", -19, 700));
  auto italic = Open(Spec("Arial", -19, 0, true));
  ASSERT_TRUE(regular && bold && italic);
  EXPECT_EQ(bold->Metrics().weight, 700);
  EXPECT_EQ(bold->Metrics().faceName, "Liberation Sans");
  EXPECT_TRUE(italic->Metrics().italic);
  EXPECT_EQ(italic->Metrics().weight, 400);  // 0 means normal

  const Surface r = Drawn(*regular, "Hello");
  // Bold must carry over a fifth more ink than regular: if regular sums to 1000, bold needs more
  // than 1200. A bold that only reports its weight but draws the regular outlines fails here.
  EXPECT_GT(InkAmount(Drawn(*bold, "Hello")), InkAmount(r) * 6 / 5);
  EXPECT_NE(Drawn(*italic, "Hello").pixels(), r.pixels());
}

TEST(FontEngine, LegacyFaceNamesMapToInstalledFaces) {
  struct Case {
    std::string face;
    std::string expect;
    int weight;
  };
  // Every request below asks for weight 400. "System" still expects 700, as that name brings its
  // own weight, and "helv" shows that case does not matter.
  const Case cases[] = {
      {"Helv", "Liberation Sans", 400},          {"helv", "Liberation Sans", 400},
      {"MS Sans Serif", "Liberation Sans", 400}, {"Tms Rmn", "Liberation Serif", 400},
      {"MS Serif", "Liberation Serif", 400},     {"Courier", "Liberation Mono", 400},
      {"System", "Liberation Sans", 700},        {"Times New Roman", "Liberation Serif", 400},
      {"Courier New", "Liberation Mono", 400},
  };
  for (const auto& c : cases) {
    auto font = Open(Spec(c.face, -13));
    ASSERT_NE(font, nullptr) << c.face;
    EXPECT_EQ(font->Metrics().faceName, c.expect) << c.face;
    EXPECT_EQ(font->Metrics().weight, c.weight) << c.face;
  }
  auto courier = Open(Spec("Courier", -13));
  ASSERT_NE(courier, nullptr);
  EXPECT_EQ(courier->Metrics().pitchAndFamily & 0x01, 0);  // fixed pitch
  EXPECT_EQ(courier->MeasureWidth("iiii"), courier->MeasureWidth("WWWW"));
}

TEST(FontEngine, FaceNamesAreWindows1252) {
  const auto request = platform::text::FamiliesFor("Caf\xE9", 0);
  ASSERT_FALSE(request.families.empty());
  // The single byte E9 becomes the two UTF-8 bytes C3 A9, and the name asked for stands first in
  // the list.
  EXPECT_EQ(request.families.front(), "Caf\xC3\xA9");
  // Unknown names, of any family, still give a face to draw with.
  for (std::uint8_t family : {0x00, 0x10, 0x20, 0x31}) {
    FontSpec spec = Spec("No Such Face \xE9", -13);
    // The high four bits select the family; 0x31 sets a pitch bit as well.
    spec.pitchAndFamily = family;
    auto font = Open(spec);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->Metrics().faceName.empty());
    EXPECT_GT(font->MeasureWidth("x"), 0);
  }
}

TEST(FontEngine, OutOfRangeRequestsStillGiveAUsableFont) {
  struct Case {
    int height, width, weight;
  };
  // The heights are the ends of the signed 16-bit range; the others are a huge and a negative
  // width, weights beyond both ends of the scale, and a cell one pixel high. In so small a cell
  // ascent or descent may round to 0, hence the "at least 0" checks below.
  const Case cases[] = {{-32768, 0, 400}, {32767, 0, 400}, {-13, 32767, 400}, {-13, -5, 400},
                        {-13, 0, 5000},   {-13, 0, -7},    {1, 1, 100}};
  for (const auto& c : cases) {
    FontSpec spec = Spec("Arial", c.height, c.weight);
    spec.width = c.width;
    auto font = Open(spec);
    ASSERT_NE(font, nullptr) << c.height << " " << c.width << " " << c.weight;
    const auto& m = font->Metrics();
    EXPECT_GT(m.height, 0);
    EXPECT_GE(m.ascent, 0);
    EXPECT_GE(m.descent, 0);
    Surface s(50, 50, kBlack);
    // No pixel is checked: the draw only has to cope with glyphs that may be far larger than the
    // surface.
    font->Draw(s, 0, 0, "Ag", 0xFFFFFF, kGrey, s.bounds());
  }
}

TEST(FontEngine, DrawnTextStaysWithinTheMeasuredWidth) {
  const std::string texts[] = {"The Pellimar Series", "Hello, World", "fff", "WAVE", "ij.,;|", "A&B", "\xE9\x80\xC5"};
  for (bool italic : {false, true}) {
    auto font = Open(Spec("Arial", -19, 400, italic));
    ASSERT_NE(font, nullptr);
    for (const auto& text : texts) {
      const int x = 10;
      const int width = font->MeasureWidth(text);
      const Rect ink = Ink(Drawn(*font, text, 300, 40, x, 5), kBlack);
      SCOPED_TRACE(text + (italic ? " italic" : ""));
      ASSERT_FALSE(ink.empty());
      EXPECT_GE(ink.left, x - 1);
      // An italic letter may lean past its advance, as the platform's did;
      // upright text keeps within one pixel.
      const int lean = italic ? font->Metrics().ascent / 5 : 0;
      // For an italic 168 wide with an ascent of 18, the lean is 18 / 5 = 3, so the ink's right
      // edge must lie from 10 + 168 - 4 = 174 to 10 + 168 + 1 + 3 = 182.
      EXPECT_LE(ink.right, x + width + 1 + lean);
      EXPECT_GE(ink.right, x + width - 4);  // the measure is not loose either
      EXPECT_GE(ink.top, 5);
      EXPECT_LE(ink.bottom, 5 + font->Metrics().height);
    }
  }
}

TEST(FontEngine, WidthsAddUpWithoutKerning) {
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  // Pairs that a kerning font would set closer together, so any kerning would make the pair
  // narrower than its two letters measured apart.
  for (std::string pair : {"AV", "To", "LT", "Yo", "r."}) {
    EXPECT_EQ(font->MeasureWidth(pair), font->MeasureWidth(pair.substr(0, 1)) + font->MeasureWidth(pair.substr(1)))
        << pair;
  }
  EXPECT_EQ(font->MeasureWidth(""), 0);
}

TEST(FontEngine, AmpersandAndWindows1252CharactersDrawTheirOwnGlyphs) {
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  const Surface missing = Drawn(*font, "\x81");  // a byte with no character: the face's missing glyph
  for (std::string text : {"&", "\xE9", "\x80", "\x9F", "\xDF"}) {
    const Surface s = Drawn(*font, text);
    EXPECT_FALSE(Ink(s, kBlack).empty()) << text;
    // Having ink is not enough, as the missing glyph may have ink too; the picture must also
    // differ from it. The byte is printed as a number because it may not be readable as text.
    EXPECT_NE(s.pixels(), missing.pixels()) << int{static_cast<unsigned char>(text[0])};
  }
  EXPECT_NE(Drawn(*font, "\xE9").pixels(), Drawn(*font, "e").pixels());
}

TEST(FontEngine, Utf8TextDrawsEachCharactersOwnGlyph) {
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  // é in UTF-8 and as a stray Windows-1252 byte is one character.
  EXPECT_EQ(Drawn(*font, "\xC3\xA9").pixels(), Drawn(*font, "\xE9").pixels());
  const Surface missing = Drawn(*font, "\x81");
  const Surface zhe = Drawn(*font, "\xD0\x96");  // Ж
  EXPECT_FALSE(Ink(zhe, kBlack).empty());
  EXPECT_NE(zhe.pixels(), missing.pixels());
  EXPECT_NE(zhe.pixels(), Drawn(*font, "\xC3\x90\xE2\x80\x93").pixels());  // not its two bytes, Ð and –
}

TEST(FontEngine, OpaqueBackgroundFillsTheWholeCell) {
  auto font = Open(Spec("Arial", -19));
  ASSERT_NE(font, nullptr);
  Surface s(200, 50, kGrey);
  const std::string text = "Hi there";
  font->Draw(s, 20, 10, text, 0xFFFF00, 0x000080u, s.bounds());
  const Rect cell{20, 10, 20 + font->MeasureWidth(text), 10 + font->Metrics().height};
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const std::uint32_t p = s.pixel(x, y);
      if (!cell.contains(x, y)) {
        ASSERT_EQ(p, kGrey) << x << "," << y;
      } else {
        // Yellow over navy: red and green rise together, blue falls as they rise.
        ASSERT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << x << "," << y;
        // Blue falls from 0x80 to 0 while red climbs to 255: at red 51 it should be 128 - 51 * 128
        // / 255 = 103, give or take 1 for rounding.
        ASSERT_NEAR(static_cast<int>(p & 0xFF), 0x80 - static_cast<int>((p >> 16) & 0xFF) * 0x80 / 255, 1);
      }
    }
  }
  // No mix of the two colours equals the grey around them (at red 0x80 blue is near 0x40), so each
  // cell pixel counts as ink and the rectangle must match the cell exactly.
  EXPECT_EQ(Ink(s, kGrey), cell);
}

TEST(FontEngine, TransparentTextBlendsOverWhatIsThere) {
  auto font = Open(Spec("Arial", -19, 400, true));
  ASSERT_NE(font, nullptr);
  Surface s(220, 30, kBlack);
  font->Draw(s, 4, 4, "The Pellimar Series", kBlue, std::nullopt, s.bounds());
  int full = 0;
  int partial = 0;
  for (auto p : s.pixels()) {
    ASSERT_EQ(p & 0xFFFF00, 0u);  // blue on black stays blue
    full += (p == kBlue);
    partial += (p != 0 && p != kBlue);
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);  // antialiased edges

  // White over red leaves red full at any coverage, while green and blue rise together from 0. A
  // blend against black instead of the surface would darken red at the edges.
  Surface red(60, 30, 0xFF0000);
  font->Draw(red, 2, 2, "o", 0xFFFFFF, std::nullopt, red.bounds());
  for (auto p : red.pixels()) {
    ASSERT_EQ(p >> 16, 0xFFu);
    ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
  }
}

// A text drawn where it is cut by the clip or the surface edge must give the
// same pixels as the same text drawn in full and then cut.
TEST(FontEngine, ClippingCutsExactly) {
  auto font = Open(Spec("Arial", -19, 700, true));
  ASSERT_NE(font, nullptr);
  const std::string text = "Quite jumpy";
  constexpr int kW = 60;
  constexpr int kH = 16;
  constexpr int kMargin = 200;
  struct Case {
    int x, y;
    Rect clip;
    std::optional<std::uint32_t> background;
  };
  const Case cases[] = {
      {-7, -5, {0, 0, kW, kH}, std::nullopt},
      {-30, 3, {0, 0, kW, kH}, 0x203040u},
      {kW - 10, kH - 8, {0, 0, kW, kH}, std::nullopt},
      {2, 0, {5, 3, 40, 12}, 0x203040u},
      {-150, -60, {-500, -500, 500, 500}, std::nullopt},  // nothing of it on the surface
      {2, 0, {30, 0, 10, kH}, 0x203040u},                 // an empty clip
  };
  for (const auto& c : cases) {
    // The reference surface is 460 by 416, and even the start at (-150, -60) lands at (50, 140) on
    // it, so there the text is drawn uncut.
    Surface big(kW + 2 * kMargin, kH + 2 * kMargin, kGrey);
    font->Draw(big, c.x + kMargin, c.y + kMargin, text, 0xFF8000, c.background, big.bounds());
    Surface small(kW, kH, kGrey);
    // Discards what is already recorded as dirty, so that the list read after the draw speaks of
    // that draw alone.
    small.TakeDirty();
    font->Draw(small, c.x, c.y, text, 0xFF8000, c.background, c.clip);
    const Rect visible = platform::Intersect(c.clip, small.bounds());
    Rect changed;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Inside the visible part a pixel must equal the reference moved by the margin; outside it
        // the grey must be untouched. The clip may reach past the surface, so it is cut to the
        // bounds first.
        const std::uint32_t want = visible.contains(x, y) ? big.pixel(x + kMargin, y + kMargin) : kGrey;
        ASSERT_EQ(small.pixel(x, y), want) << x << "," << y << " drawn at " << c.x << "," << c.y;
        if (small.pixel(x, y) != kGrey) changed = platform::Union(changed, Rect{x, y, x + 1, y + 1});
      }
    }
    Rect dirty;
    for (const auto& d : small.TakeDirty()) dirty = platform::Union(dirty, d);
    // The dirty area must cover every changed pixel, or a change could go unreported, and must not
    // reach outside the visible part. It may be larger than the change itself.
    EXPECT_EQ(platform::Intersect(dirty, changed), changed);
    EXPECT_EQ(platform::Intersect(dirty, visible), dirty);
  }
}

TEST(FontEngine, UnderlineAndStrikeOutRunTheWholeWidthInsideTheCell) {
  FontSpec spec = Spec("Arial", -19);
  auto plain = Open(spec);
  spec.underline = true;
  auto underlined = Open(spec);
  // The same request is reused, so underline has to be cleared or the third font would have both
  // lines.
  spec.underline = false;
  spec.strikeOut = true;
  auto struck = Open(spec);
  ASSERT_TRUE(plain && underlined && struck);
  EXPECT_TRUE(underlined->Metrics().underlined);
  EXPECT_TRUE(struck->Metrics().struckOut);

  const int x = 10;
  const int y = 5;
  const int width = plain->MeasureWidth("a b");
  // Collects the rows that are pure white over the whole measured width. The space in "a b" leaves
  // a gap in the letters, so only a drawn line can fill such a row.
  const auto fullRows = [&](const Surface& s) {
    std::vector<int> rows;
    for (int r = 0; r < s.height(); ++r) {
      bool full = true;
      for (int c = x; c < x + width; ++c) full = full && s.pixel(c, r) == 0xFFFFFF;
      if (full) rows.push_back(r);
    }
    return rows;
  };
  EXPECT_TRUE(fullRows(Drawn(*plain, "a b", 300, 40, x, y)).empty());
  const auto under = fullRows(Drawn(*underlined, "a b", 300, 40, x, y));
  ASSERT_FALSE(under.empty());
  // With the cell at 5, an ascent of 18 and a height of 22, the underline must lie in rows 23 to
  // 26; the strike-out, with a leading of 3, in rows 11 to 20.
  EXPECT_GT(under.front(), y + plain->Metrics().ascent - 1);  // below the baseline
  EXPECT_LT(under.back(), y + plain->Metrics().height);
  const auto strike = fullRows(Drawn(*struck, "a b", 300, 40, x, y));
  ASSERT_FALSE(strike.empty());
  EXPECT_LT(strike.back(), y + plain->Metrics().ascent - 2);  // above the baseline
  EXPECT_GT(strike.front(), y + plain->Metrics().internalLeading + 2);
  EXPECT_EQ(Ink(Drawn(*struck, "a b", 300, 40, x, y), kBlack).right, x + width);
}

TEST(FontEngine, FontsAreSharedWhileInUse) {
  auto a = Open(Spec("Arial", -19));
  auto b = Open(Spec("arial", -19, 0));
  // Compares the pointers, not the contents: another case of the name and weight 0 for normal must
  // lead to the same font object while the first is still held.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Open(Spec("Arial", -20)));

  auto system = platform::text::SystemFont();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system, platform::text::SystemFont());
  EXPECT_GE(system->Metrics().weight, 700);
  EXPECT_NEAR(system->Metrics().height, 16, 1);
}

// Faces that lack a style get it made up, so that bold and italic always show.
TEST(FontEngine, MissingStylesAreSynthesised) {
  FontSpec spec = Spec("Liberation Sans", -19);
  auto regularChoice = platform::text::MatchFace(spec);
  ASSERT_TRUE(regularChoice.face);
  // The match has to be plain regular, or the bold and slant looked for below might come from the
  // face itself.
  ASSERT_EQ(regularChoice.weight, 400);
  ASSERT_FALSE(regularChoice.slanted);
  auto regular = platform::text::FreeTypeFont::Create(std::move(regularChoice), spec);
  ASSERT_NE(regular, nullptr);

  // The regular face again, asked to be bold and italic.
  FontSpec styled = spec;
  styled.weight = 700;
  styled.italic = true;
  // Matched afresh because the first choice was moved into the regular font. It still holds the
  // regular face; only the wanted weight is raised, so the heavier, slanted result has to be made
  // up from it.
  auto choice = platform::text::MatchFace(spec);
  choice.wantedWeight = 700;
  auto synthetic = platform::text::FreeTypeFont::Create(std::move(choice), styled);
  ASSERT_NE(synthetic, nullptr);
  EXPECT_EQ(synthetic->Metrics().weight, 700);
  EXPECT_TRUE(synthetic->Metrics().italic);
  EXPECT_GT(synthetic->MeasureWidth("Hello"), regular->MeasureWidth("Hello"));

  // Slanted: an upright stem leans right, so its top sits right of its foot.
  const auto stemColumns = [](const Surface& s, int row) {
    int first = -1;
    for (int x = 0; x < s.width(); ++x)
      if ((s.pixel(x, row) & 0xFF) > 128) {
        first = x;
        break;
      }
    return first;
  };
  const Surface up = Drawn(*regular, "l");
  const Surface leaning = Drawn(*synthetic, "l");
  // The 5 is the y that Drawn uses by default. With a leading of 3 and an ascent of 18 the rows
  // are 9, just inside the top of the letter, and 22, the last above the baseline.
  const int top = 5 + regular->Metrics().internalLeading + 1;
  const int foot = 5 + regular->Metrics().ascent - 1;
  EXPECT_EQ(stemColumns(up, top), stemColumns(up, foot));
  EXPECT_GT(stemColumns(leaning, top), stemColumns(leaning, foot) + 1);
  EXPECT_GT(InkAmount(leaning), InkAmount(up) * 6 / 5);
}

}  // namespace
