/*
 * Checks the scroll bar's arithmetic without painting: laying out arrows, track and thumb, finding
 * the part under a point, turning a dragged thumb back into a position, and mapping keys and parts
 * to scroll codes. Layout comes first, since hit tests and drags work on the geometry it returns.
 * The horizontal tests share a fixture with a small range; the others build their own models for
 * empty, short, vertical and 16-bit cases.
 */
#include "platform/controls/scroll_bar_model.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/controls.h"

namespace {

using namespace platform::controls;
using platform::Rect;

// A horizontal bar 100 x 10 at (20, 5), range 0..8.
struct HorizontalBar : ::testing::Test {
  ScrollBarModel model;
  Rect bar{20, 5, 120, 15};
  void SetUp() override { model.SetRange(0, 8); }
  // The geometry is a snapshot: after SetPos it must be laid out again, or hit tests and drags use
  // the old thumb.
  ScrollBarGeometry Layout() const { return LayoutScrollBar(bar, false, model); }
};

TEST_F(HorizontalBar, PartsAreArrowsOfTheThicknessAndASquareThumb) {
  model.SetPos(0);
  ScrollBarGeometry g = Layout();
  EXPECT_EQ(g.upArrow, (Rect{20, 5, 30, 15}));
  EXPECT_EQ(g.downArrow, (Rect{110, 5, 120, 15}));
  EXPECT_EQ(g.track, (Rect{30, 5, 110, 15}));
  EXPECT_EQ(g.thumb, (Rect{30, 5, 40, 15}));
  model.SetPos(8);
  EXPECT_EQ(Layout().thumb, (Rect{100, 5, 110, 15}));
  // The track is 80 pixels and the thumb 10, which leaves 70 of travel: position 4 of 8 gives 30 +
  // 35 = 65.
  model.SetPos(4);
  EXPECT_EQ(Layout().thumb, (Rect{65, 5, 75, 15}));
}

TEST_F(HorizontalBar, HitTestGivesTheScrollCodes) {
  model.SetPos(4);  // thumb at 65..75
  const ScrollBarGeometry g = Layout();
  struct Case {
    int x;
    ScrollPart part;
    // Empty for the thumb and for no part; SB_LINELEFT is 0, so a plain zero could not mean "no
    // code".
    std::optional<WORD> code;
  };
  const Case cases[] = {
      {20, ScrollPart::LineUpArrow, SB_LINELEFT},     {29, ScrollPart::LineUpArrow, SB_LINELEFT},
      {30, ScrollPart::PageUpTrack, SB_PAGELEFT},     {64, ScrollPart::PageUpTrack, SB_PAGELEFT},
      {65, ScrollPart::Thumb, std::nullopt},          {74, ScrollPart::Thumb, std::nullopt},
      {75, ScrollPart::PageDownTrack, SB_PAGERIGHT},  {109, ScrollPart::PageDownTrack, SB_PAGERIGHT},
      {110, ScrollPart::LineDownArrow, SB_LINERIGHT}, {119, ScrollPart::LineDownArrow, SB_LINERIGHT},
      {120, ScrollPart::None, std::nullopt},          {19, ScrollPart::None, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestScrollBar(g, c.x, 10), c.part) << c.x;
    EXPECT_EQ(ScrollCodeFor(c.part), c.code) << c.x;
  }
  // Bottom edges are exclusive like right ones, so y = 15 is already outside.
  EXPECT_EQ(HitTestScrollBar(g, 50, 15), ScrollPart::None);
}

TEST_F(HorizontalBar, ThumbDragMapsBackToPositions) {
  model.SetPos(0);
  const ScrollBarGeometry g = Layout();
  // Grabbed 3 px into the thumb: the leading edge is pointer - 3.
  EXPECT_EQ(ThumbDragPosition(g, model, 33, 3), 0);
  // 68 - 3 = 65 is 35 pixels into the 70 of travel, half of the range.
  EXPECT_EQ(ThumbDragPosition(g, model, 68, 3), 4);
  EXPECT_EQ(ThumbDragPosition(g, model, 103, 3), 8);
  EXPECT_EQ(ThumbDragPosition(g, model, 500, 3), 8);
  EXPECT_EQ(ThumbDragPosition(g, model, -50, 3), 0);
  // Every position's thumb drags back to that position.
  for (int p = 0; p <= 8; ++p) {
    // The way back has to round to the nearest: position 3 stands 26.25 pixels along, and from
    // pixel 26 the sum 26 * 8 / 70 is 2.97, which cut short would give 2.
    model.SetPos(p);
    const ScrollBarGeometry at = Layout();
    EXPECT_EQ(ThumbDragPosition(at, model, at.thumb.left, 0), p);
  }
}

TEST(ScrollBarModel, RangeClampsPositionAndEmptyRangeHasNoThumb) {
  ScrollBarModel m;
  m.SetRange(1, 20);
  // SetPos returns the position it replaces, here the 1 a fresh model holds after SetRange, and
  // clamps 50 to the maximum.
  EXPECT_EQ(m.SetPos(50), 1);
  EXPECT_EQ(m.pos(), 20);
  m.SetRange(-5, 5);
  EXPECT_EQ(m.pos(), 5);
  m.SetRange(3, 3);
  EXPECT_EQ(m.pos(), 3);
  const ScrollBarGeometry g = LayoutScrollBar({0, 0, 100, 10}, false, m);
  EXPECT_TRUE(g.thumb.empty());
  EXPECT_EQ(HitTestScrollBar(g, 20, 5), ScrollPart::PageUpTrack);
  EXPECT_EQ(HitTestScrollBar(g, 80, 5), ScrollPart::PageDownTrack);
}

TEST(ScrollBarModel, ShortAndVerticalBars) {
  ScrollBarModel m;
  m.SetRange(0, 10);
  // Shorter than two arrows: the arrows share it, no thumb.
  ScrollBarGeometry g = LayoutScrollBar({0, 0, 14, 10}, false, m);
  // Two arrows of thickness 10 need 20 pixels and the bar has 14, so each gets 7.
  EXPECT_EQ(g.upArrow, (Rect{0, 0, 7, 10}));
  EXPECT_EQ(g.downArrow, (Rect{7, 0, 14, 10}));
  EXPECT_TRUE(g.thumb.empty());
  g = LayoutScrollBar({0, 0, 16, 100}, true, m);
  EXPECT_EQ(g.upArrow, (Rect{0, 0, 16, 16}));
  EXPECT_EQ(g.downArrow, (Rect{0, 84, 16, 100}));
  EXPECT_EQ(g.thumb, (Rect{0, 16, 16, 32}));
  EXPECT_EQ(HitTestScrollBar(g, 8, 90), ScrollPart::LineDownArrow);
  EXPECT_EQ(HitTestScrollBar(g, 8, 50), ScrollPart::PageDownTrack);
}

TEST(ScrollBarModel, FullSixteenBitRangeOnALongBar) {
  ScrollBarModel m;
  m.SetRange(-32768, 32767);
  const Rect bar{0, 0, 30000, 16};
  for (int pos : {-32768, -1, 0, 12345, 32767}) {
    m.SetPos(pos);
    const ScrollBarGeometry g = LayoutScrollBar(bar, false, m);
    ASSERT_FALSE(g.thumb.empty());
    EXPECT_GE(g.thumb.left, g.track.left);
    EXPECT_LE(g.thumb.right, g.track.right);
    // Each pixel of travel is worth more than one position, so a drag back
    // lands within one pixel's worth.
    const int back = ThumbDragPosition(g, m, g.thumb.left, 0);
    // Travel is 30000 - 3 * 16 = 29952 pixels for 65535 steps, about 2.19 positions a pixel, hence
    // the tolerance of 3.
    EXPECT_LE(std::abs(back - pos), 3) << pos;
  }
  m.SetPos(32767);
  EXPECT_EQ(LayoutScrollBar(bar, false, m).thumb.right, bar.right - 16);
}

TEST(ScrollBarModel, KeysAndCodes) {
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::Left), SB_LINELEFT);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::Up), SB_LINEUP);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::Right), SB_LINERIGHT);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::Down), SB_LINEDOWN);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::PageUp), SB_PAGELEFT);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::PageDown), SB_PAGERIGHT);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::Home), SB_TOP);
  EXPECT_EQ(ScrollCodeForKey(ScrollKey::End), SB_BOTTOM);
  ScrollBarModel m;
  m.SetRange(0, 20);
  m.SetPos(10);
  // ApplyScrollCode returns the new position and leaves the model at 10, so each line below starts
  // from 10 again.
  EXPECT_EQ(ApplyScrollCode(m, SB_LINEUP, 5, 0), 9);
  EXPECT_EQ(ApplyScrollCode(m, SB_PAGEDOWN, 5, 0), 15);
  EXPECT_EQ(ApplyScrollCode(m, SB_PAGEDOWN, 50, 0), 20);
  EXPECT_EQ(ApplyScrollCode(m, SB_THUMBTRACK, 5, 3), 3);
  EXPECT_EQ(ApplyScrollCode(m, SB_TOP, 5, 0), 0);
  EXPECT_EQ(ApplyScrollCode(m, SB_BOTTOM, 5, 0), 20);
  EXPECT_EQ(ApplyScrollCode(m, SB_ENDSCROLL, 5, 0), 10);
}

}  // namespace
