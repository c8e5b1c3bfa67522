#include "platform/base/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Rect;
using platform::Surface;

// Every pixel different, so that a block copied from the wrong place shows.
Surface Numbered(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.row(y)[x] = static_cast<std::uint32_t>(y * 1000 + x + 1);
  s.TakeDirty();
  return s;
}

// The smallest rectangle holding every pixel that differs.
Rect Changed(const Surface& before, const Surface& after) {
  Rect r;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) r = platform::Union(r, Rect{x, y, x + 1, y + 1});
  return r;
}

Rect Bounding(const std::vector<Rect>& rects) {
  Rect r;
  for (const auto& d : rects) r = platform::Union(r, d);
  return r;
}

bool Covers(const std::vector<Rect>& rects, int x, int y) {
  for (const auto& r : rects)
    if (r.contains(x, y)) return true;
  return false;
}

TEST(Surface, FillTouchesExactlyAreaClipAndSurface) {
  struct Case {
    Rect area;
    Rect clip;
  };
  const Case cases[] = {
      {{2, 3, 7, 6}, {0, 0, 20, 10}},        // inside
      {{-5, -4, 3, 2}, {0, 0, 20, 10}},      // off the top left
      {{15, 8, 40, 30}, {0, 0, 20, 10}},     // off the bottom right
      {{0, 0, 20, 10}, {4, 2, 9, 7}},        // clipped
      {{-5, -5, 30, 30}, {-10, -10, 5, 5}},  // clip partly off the surface
      {{5, 5, 5, 9}, {0, 0, 20, 10}},        // empty
      {{3, 3, 8, 8}, {10, 0, 20, 10}},       // outside the clip
  };
  for (const auto& c : cases) {
    Surface s(20, 10, 0x111111);
    s.TakeDirty();
    s.Fill(c.area, 0xABCDEF, c.clip);
    const Rect expected = platform::Intersect(platform::Intersect(c.area, c.clip), s.bounds());
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(s.pixel(x, y), expected.contains(x, y) ? 0xABCDEFu : 0x111111u) << x << "," << y;
    const auto dirty = s.TakeDirty();
    EXPECT_EQ(Bounding(dirty), expected);
  }
}

// Blits against a pixel-by-pixel statement of what a blit means, taken from
// a snapshot so that copies within one surface are judged too.
void ExpectBlit(Surface& dst, const Surface& src, int sx, int sy, int w, int h, int dx, int dy, const Rect& clip) {
  const Surface before = dst;
  const Surface source = src;
  dst.Blit(src, sx, sy, w, h, dx, dy, clip);
  for (int y = 0; y < dst.height(); ++y) {
    for (int x = 0; x < dst.width(); ++x) {
      const int fx = x - dx + sx;
      const int fy = y - dy + sy;
      const bool copied =
          clip.contains(x, y) && fx >= sx && fx < sx + w && fy >= sy && fy < sy + h && source.bounds().contains(fx, fy);
      const std::uint32_t want = copied ? source.pixel(fx, fy) : before.pixel(x, y);
      ASSERT_EQ(dst.pixel(x, y), want) << "at " << x << "," << y << " blit " << sx << "," << sy << " " << w << "x" << h
                                       << " to " << dx << "," << dy;
    }
  }
  const auto dirty = dst.TakeDirty();
  const Rect changed = Changed(before, dst);
  EXPECT_EQ(platform::Intersect(Bounding(dirty), changed), changed);
  EXPECT_EQ(platform::Intersect(Bounding(dirty), clip), Bounding(dirty));
}

TEST(Surface, BlitClipsToBothSurfacesAndTheClip) {
  struct Case {
    int sx, sy, w, h, dx, dy;
    Rect clip;
  };
  const Case cases[] = {
      {0, 0, 5, 4, 3, 2, {0, 0, 16, 12}},    {0, 0, 5, 4, -2, -3, {0, 0, 16, 12}},  // negative destination
      {-3, -2, 6, 5, 4, 4, {0, 0, 16, 12}},                                         // block starts off the source
      {7, 5, 10, 10, 12, 9, {0, 0, 16, 12}},  // runs off the source and the target
      {0, 0, 9, 8, 1, 1, {3, 2, 7, 6}},       // clipped
      {0, 0, 9, 8, -20, 1, {0, 0, 16, 12}},   // entirely off the target
      {0, 0, 9, 8, 1, 1, {-5, -5, 0, 0}},     // clip off the surface
  };
  const Surface src = Numbered(9, 8);
  for (const auto& c : cases) {
    Surface dst(16, 12, 0x777777);
    dst.TakeDirty();
    ExpectBlit(dst, src, c.sx, c.sy, c.w, c.h, c.dx, c.dy, c.clip);
  }
}

TEST(Surface, OverlappingBlitWithinOneSurfaceCopiesTheOriginal) {
  struct Move {
    int dx, dy;
  };
  const Move moves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-3, -2}, {2, -3}, {-2, 3}, {0, 0}};
  for (const auto& m : moves) {
    Surface s = Numbered(12, 10);
    ExpectBlit(s, s, 2, 2, 8, 6, 2 + m.dx, 2 + m.dy, s.bounds());
    Surface edge = Numbered(12, 10);
    ExpectBlit(edge, edge, 0, 0, 12, 10, m.dx - 1, m.dy + 1, {1, 0, 11, 9});  // the scroll of a whole window
  }
}

TEST(Surface, DirtyRectanglesMergeWhenCloseAndStayBounded) {
  Surface s(200, 200);
  s.TakeDirty();
  s.MarkDirty({10, 10, 20, 20});
  s.MarkDirty({20, 10, 30, 20});  // touching: one rectangle
  EXPECT_EQ(s.TakeDirty(), (std::vector<Rect>{{10, 10, 30, 20}}));
  EXPECT_FALSE(s.HasDirty());

  s.MarkDirty({0, 0, 2, 2});
  s.MarkDirty({150, 150, 152, 152});  // far apart: kept apart rather than repainting everything between
  EXPECT_EQ(s.TakeDirty().size(), 2u);

  s.MarkDirty({-50, -50, -1, -1});  // off the surface and empty ones are nothing
  s.MarkDirty({5, 5, 5, 50});
  EXPECT_FALSE(s.HasDirty());
  s.MarkDirty({190, -10, 260, 5});
  EXPECT_EQ(s.TakeDirty(), (std::vector<Rect>{{190, 0, 200, 5}}));

  // Scattered marks: a few rectangles that still cover every one.
  std::vector<Rect> marked;
  for (int i = 0; i < 40; ++i) {
    Rect r{(i * 37) % 190, (i * 53) % 190, (i * 37) % 190 + 3, (i * 53) % 190 + 2};
    marked.push_back(r);
    s.MarkDirty(r);
  }
  const auto dirty = s.TakeDirty();
  EXPECT_LE(dirty.size(), 8u);
  for (const auto& r : marked) {
    EXPECT_TRUE(Covers(dirty, r.left, r.top) && Covers(dirty, r.right - 1, r.bottom - 1)) << r.left << "," << r.top;
  }
  for (const auto& d : dirty) EXPECT_EQ(platform::Intersect(d, s.bounds()), d);
}

TEST(Surface, ResizeStartsOverAndCountsAsChanged) {
  Surface s(4, 4, 0x1);
  s.TakeDirty();
  s.Resize(6, 3, 0x2);
  EXPECT_EQ(s.pixels(), platform::PixelBuffer(18, 0x2));
  EXPECT_EQ(s.TakeDirty(), (std::vector<Rect>{{0, 0, 6, 3}}));
  s.Resize(-3, 5);
  EXPECT_EQ(s.width(), 0);
  EXPECT_TRUE(s.pixels().empty());
  s.Fill({0, 0, 10, 10}, 0x3);  // nothing to fill, nothing to fail
  EXPECT_FALSE(s.HasDirty());
}

// A black fill writes only where something was drawn before (InkBounds),
// and whatever is drawn, by any way in, stays inside that box: checked
// against a plain copy of the pixels after every step.
TEST(Surface, InkBoundsHoldEveryDrawnPixelAndBlackFillsKeepThePicture) {
  constexpr int kW = 24;
  constexpr int kH = 12;
  const Surface numbered = Numbered(kW, kH);
  struct Step {
    const char* what;
    void (*apply)(Surface& s, const Surface& numbered);
  };
  const Step steps[] = {
      {"fill",
       [](Surface& s, const Surface&) {
         s.Fill({3, 2, 9, 5}, 0x123456);
       }},
      {"black over part",
       [](Surface& s, const Surface&) {
         s.Fill({5, 0, 20, 3}, 0);
       }},
      {"row written", [](Surface& s, const Surface&) { s.row(9)[20] = 0xFF; }},
      {"blit", [](Surface& s, const Surface& n) { s.Blit(n, 0, 0, 4, 3, 15, 6, s.bounds()); }},
      {"blit within", [](Surface& s, const Surface&) { s.Blit(s, 3, 2, 8, 5, 1, 4, s.bounds()); }},
      {"black clipped",
       [](Surface& s, const Surface&) {
         s.Fill({0, 0, kW, kH}, 0, {0, 5, 12, 12});
       }},
      {"black everywhere",
       [](Surface& s, const Surface&) {
         s.Fill({-1, -1, kW + 1, kH + 1}, 0);
       }},
      {"fill after black",
       [](Surface& s, const Surface&) {
         s.Fill({10, 10, 30, 30}, 0xABCDEF);
       }},
  };
  Surface s(kW, kH);
  EXPECT_TRUE(s.InkBounds().empty());
  Surface model(kW, kH);
  for (const auto& step : steps) {
    step.apply(s, numbered);
    // The model's every row is asked for writing, so that its bounds are the
    // whole surface and its black fills write every pixel they cover.
    for (int y = 0; y < kH; ++y) model.row(y);
    ASSERT_EQ(model.InkBounds(), model.bounds());
    step.apply(model, numbered);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(s.pixel(x, y), model.pixel(x, y)) << step.what << " at " << x << "," << y;
        if (s.pixel(x, y) != 0) {
          EXPECT_TRUE(s.InkBounds().contains(x, y)) << step.what << " at " << x << "," << y;
        }
      }
    }
    if (std::string_view(step.what) == "black everywhere") {
      EXPECT_TRUE(s.InkBounds().empty());
    }
  }
  // Made again, the surface is black and holds nothing; filled, it holds all.
  s.Resize(kW, kH);
  EXPECT_TRUE(s.InkBounds().empty());
  EXPECT_EQ(s.pixels(), platform::PixelBuffer(kW * kH, 0));
  s.Resize(kW, kH, 0x7);
  EXPECT_EQ(s.InkBounds(), s.bounds());
}

// The pixels as a plain array, and what filling and copying mean there.
struct Plain {
  int w, h;
  std::vector<std::uint32_t> px;
  Plain(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), 0u) {}
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
  void Fill(const Rect& area, std::uint32_t p, const Rect& clip) {
    const Rect r = platform::Intersect(platform::Intersect(area, clip), {0, 0, w, h});
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) at(x, y) = p;
  }
  void Blit(const Plain& src, int sx, int sy, int bw, int bh, int dx, int dy, const Rect& clip) {
    const std::vector<std::uint32_t> from = src.px;  // copies within one array read the original
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int fx = x - dx + sx;
        const int fy = y - dy + sy;
        if (clip.contains(x, y) && fx >= sx && fx < sx + bw && fy >= sy && fy < sy + bh && fx >= 0 && fx < src.w &&
            fy >= 0 && fy < src.h) {
          at(x, y) = from[static_cast<std::size_t>(fy * src.w + fx)];
        }
      }
    }
  }
  Rect InkBox(const Rect& area) const {
    Rect r;
    const Rect a = platform::Intersect(area, {0, 0, w, h});
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x)
        if (px[static_cast<std::size_t>(y * w + x)] != 0) r = platform::Union(r, Rect{x, y, x + 1, y + 1});
    return r;
  }
};

// The pixels of the top `rows` rows, row after row.
std::vector<std::uint32_t> Top(const Surface& s, int rows) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < rows; ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width());
  return out;
}

// The same as a host reads it: a borrowed block where it lies, copied nowhere.
std::vector<std::uint32_t> Read(const Surface& s, int rows) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(rows * s.width()));
  for (int y = 0; y < rows; ++y) s.ReadRow(y, 0, s.width(), out.data() + y * s.width());
  return out;
}

// Long runs of everything that draws on a surface, each step judged against
// the plain array: every pixel, the box that holds the ink, and the exact
// ink box of areas that cut it anywhere. The colours are mostly black, so
// that rows come and go; a pixel with only its top byte set is not black to
// the surface.
// A small surface keeps its rows in one block, a large one row by row: the
// runs go over the top of both.
TEST(Surface, KeepsEveryPixelWhileRowsComeAndGo) {
  constexpr int kW = 37;
  constexpr int kH = 23;
  const std::uint32_t colours[] = {0, 0, 0, 0x00FF00, 0x123456, 0xFF000000u, 1};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    for (const int height : {kH, 8000}) {
      std::mt19937 random(seed);
      auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
      auto rect = [&]() {
        const int x = pick(-5, kW);
        const int y = pick(-5, kH);
        return Rect{x, y, x + pick(0, kW), y + pick(0, kH)};
      };
      Surface s(kW, height);
      Plain plain(kW, kH);
      Surface other(19, 13);
      Plain otherPlain(19, 13);
      for (int y = 0; y < 13; y += 2) {  // every other row of the source has ink; some only a pixel
        const Rect r{pick(0, 18), y, 19, y + 1};
        other.Fill(r, 0x3040FF);
        otherPlain.Fill(r, 0x3040FF, {0, 0, 19, 13});
        other.Fill({r.left + 1, y, 18, y + 1}, 0);
        otherPlain.Fill({r.left + 1, y, 18, y + 1}, 0, {0, 0, 19, 13});
      }
      for (int step = 0; step < 150; ++step) {
        std::string what;
        switch (pick(0, 7)) {
          case 0:
          case 1: {
            const Rect r = rect();
            const Rect clip = platform::Intersect(pick(0, 3) == 0 ? rect() : Rect{0, 0, kW, kH}, {0, 0, kW, kH});
            const std::uint32_t c = colours[pick(0, 6)];
            s.Fill(r, c, clip);
            plain.Fill(r, c, clip);
            what = "fill";
            break;
          }
          case 2: {
            const int sx = pick(-3, 18), sy = pick(-3, 12), bw = pick(0, 20), bh = pick(0, 14);
            const int dx = pick(-10, kW), dy = pick(-10, kH);
            const Rect clip = platform::Intersect(pick(0, 3) == 0 ? rect() : Rect{0, 0, kW, kH}, {0, 0, kW, kH});
            s.Blit(other, sx, sy, bw, bh, dx, dy, clip);
            plain.Blit(otherPlain, sx, sy, bw, bh, dx, dy, clip);
            what = "blit";
            break;
          }
          case 3: {
            // The block stays within the top kH rows, where the plain array is.
            const int sx = pick(-3, kW), sy = pick(-3, kH), bw = pick(0, kW), bh = pick(0, kH - sy);
            const int dx = sx + pick(-3, 3), dy = sy + pick(-3, 3);
            s.Blit(s, sx, sy, bw, bh, dx, dy, {0, 0, kW, kH});
            plain.Blit(plain, sx, sy, bw, bh, dx, dy, {0, 0, kW, kH});
            what = "blit within";
            break;
          }
          case 4: {
            const int x = pick(0, kW - 1), y = pick(0, kH - 1);
            const std::uint32_t c = colours[pick(0, 6)];
            s.row(y)[x] = c;
            plain.at(x, y) = c;
            what = "row written";
            break;
          }
          case 5: {
            const int x = pick(0, kW - 1), y = pick(0, kH - 1);
            const std::uint32_t c = colours[pick(0, 6)];
            s.WriteRow(y, x, x + 1)[x] = c;
            plain.at(x, y) = c;
            what = "pixel written";
            break;
          }
          case 6: {  // the source of what was blitted changes: what was blitted stays
            const Rect r{pick(-2, 18), pick(-2, 12), pick(0, 21), pick(0, 15)};
            const std::uint32_t c = colours[pick(0, 6)];
            other.Fill(r, c);
            otherPlain.Fill(r, c, {0, 0, 19, 13});
            what = "source changed";
            break;
          }
          default: {  // the surface is itself blitted from, within the rows the plain array holds
            const int sx = pick(-3, kW), sy = pick(0, kH - 1), bw = pick(0, 20), bh = pick(0, kH - sy);
            const int dx = pick(-5, 18), dy = pick(-5, 12);
            other.Blit(s, sx, sy, bw, bh, dx, dy, other.bounds());
            otherPlain.Blit(plain, sx, sy, bw, bh, dx, dy, {0, 0, 19, 13});
            what = "blitted from";
            break;
          }
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " height " + std::to_string(height) + " step " +
                     std::to_string(step) + " " + what);
        ASSERT_EQ(Read(s, kH), plain.px);
        ASSERT_EQ(Read(other, 13), otherPlain.px);
        {
          const int y = pick(0, kH - 1), l = pick(0, kW), r = pick(l, kW);
          std::vector<std::uint32_t> want(plain.px.begin() + y * kW + l, plain.px.begin() + y * kW + r);
          ASSERT_TRUE(s.RowMatches(y, l, r, want.data()));
          if (l < r) {
            want[static_cast<std::size_t>(pick(0, r - l - 1))] ^= 0x10;
            ASSERT_FALSE(s.RowMatches(y, l, r, want.data()));
          }
        }
        if (step % 5 == 0) {
          ASSERT_EQ(Top(s, kH), plain.px);  // reading rows makes the borrowed block a copy
        }
        const Rect all = plain.InkBox(s.bounds());
        ASSERT_EQ(platform::Intersect(s.InkBounds(), all), all);
        for (int k = 0; k < 3; ++k) {
          const Rect area = rect();
          ASSERT_EQ(s.InkBox(area), plain.InkBox(area))
              << area.left << "," << area.top << " " << area.right << "," << area.bottom;
        }
      }
      // Copies and moves carry the pixels.
      Surface copy = s;
      ASSERT_EQ(Top(copy, kH), plain.px);
      Surface moved = std::move(copy);
      ASSERT_EQ(Top(moved, kH), plain.px);
      copy = moved;
      ASSERT_EQ(Top(copy, kH), plain.px);
    }
  }
}

// A bitmap blitted to a window is the window's picture however the bitmap
// then changes, moves or goes, and whichever of the two moves.
TEST(Surface, ABlitShowsTheSourceAsItWasWhateverBecomesOfIt) {
  const Surface numbered = Numbered(10, 4);
  Surface screen(300, 50);
  auto expectText = [&](const Surface& s, int x, int y) {
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 10; ++col) {
        ASSERT_EQ(s.pixel(x + col, y + row), numbered.pixel(col, row)) << col << "," << row;
      }
    }
  };
  {
    Surface text = numbered;
    screen.Blit(text, 0, 0, 10, 4, 20, 30, screen.bounds());
    Surface moved = std::move(text);
    moved.Fill(moved.bounds(), 0x111111);
  }
  expectText(screen, 20, 30);
  EXPECT_EQ(screen.InkBounds(), (Rect{20, 30, 30, 34}));
  Surface text = numbered;
  screen.Blit(text, 0, 0, 10, 4, 40, 10, screen.bounds());
  EXPECT_EQ(screen.InkBounds(), (Rect{20, 10, 50, 34}));
  Surface movedScreen = std::move(screen);
  text.Fill(text.bounds(), 0);
  expectText(movedScreen, 40, 10);
  expectText(movedScreen, 20, 30);

  // A text with a black margin blitted a pixel along at every tick, as the
  // saver's, lies in the bitmap alone.
  Surface line(12, 6);
  line.Blit(numbered, 0, 0, 10, 4, 1, 1, line.bounds());
  Surface big(7680, 100);
  for (int x = 0; x < 200; ++x) {
    big.Blit(line, 0, 0, 12, 6, x, 50 + x % 2, big.bounds());
    ASSERT_EQ(big.RowsHeld(), 0) << x;
  }
  std::vector<std::uint32_t> shown(12);
  big.ReadRow(52, 199, 211, shown.data());  // the text's first row, at 200
  EXPECT_EQ(shown[0], 0u);
  EXPECT_EQ(shown[1], numbered.pixel(0, 0));
  EXPECT_EQ(shown[10], numbered.pixel(9, 0));
  EXPECT_EQ(shown[11], 0u);
  EXPECT_EQ(big.InkBox(big.bounds()), (Rect{200, 52, 210, 56}));
}

// A text with black margins moving over every row of a large surface, as the
// saver's bouncing text does, holds the rows under it and a few spare ones:
// the same few at any size of the surface, however far the text went, and
// once the surface is black only the spare ones, a bounded amount.
TEST(Surface, HoldsTheRowsOfItsInkAndNotOfItsSize) {
  Surface text(120, 40);
  text.Fill({2, 2, 110, 18}, 0xFFFF00);
  for (const auto& size : {Rect{0, 0, 1280, 720}, Rect{0, 0, 7680, 4320}}) {
    Surface screen(size.right, size.bottom);
    int most = 0;
    for (int y = -40; y < size.bottom; ++y) {
      screen.Blit(text, 0, 0, 120, 40, (y + 40) % (size.right - 120), y, screen.bounds());
      most = std::max(most, screen.RowsHeld());
    }
    screen.Fill(screen.bounds(), 0);
    EXPECT_TRUE(screen.InkBounds().empty());
    const int spare = screen.RowsHeld();
    EXPECT_LE(static_cast<long>(spare) * size.right * 4, 1024L * 1024) << size.right;
    EXPECT_LE(most, 16 + 1 + spare) << size.right;  // the text's rows, the one it left and the spare ones
  }
}

}  // namespace
