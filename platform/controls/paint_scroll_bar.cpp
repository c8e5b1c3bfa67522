/*
 * Draws scroll bars, and the single down arrow button, from filled rectangles and one-pixel lines.
 * PaintScrollBar gets its geometry from LayoutScrollBar, the same function whose result
 * HitTestScrollBar takes, so picture and hit areas agree as long as both use the same rectangle
 * and model. It then paints from back to front: track, held page area, outline, arrow buttons and
 * finally the thumb. The model is only read; a drag in progress comes in through the paint state
 * and moves the thumb in the picture alone.
 */
#include "platform/controls/paint_scroll_bar.h"

#include <algorithm>

#include "platform/controls/paint_common.h"

namespace platform::controls {

namespace {

RECT ToRECT(const Rect& r) { return MakeRect(r.left, r.top, r.right, r.bottom); }

enum class Direction { Left, Right, Up, Down };

// A solid triangle pointing in `direction`, centred in `box`.
void Triangle(HDC dc, const RECT& box, Direction direction, COLORREF color) {
  const int size = std::min(box.right - box.left, box.bottom - box.top);
  // A quarter of the shorter side, but at least 2, so that a tiny box still shows a tip and one
  // wider line. A 16 by 16 box gives a depth of 4: lines of 1, 3, 5 and 7 pixels, which for Up lie
  // at y 6 to 9 around the centre 8.
  const int depth = std::max(2, size / 4);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < depth; ++i) {
    // i counts from the tip; each step the triangle widens by a pixel each side.
    switch (direction) {
      case Direction::Left: VLine(dc, cx - depth / 2 + i, cy - i, cy + i + 1, color); break;
      case Direction::Right: VLine(dc, cx + depth / 2 - i, cy - i, cy + i + 1, color); break;
      case Direction::Up: HLine(dc, cx - i, cx + i + 1, cy - depth / 2 + i, color); break;
      case Direction::Down: HLine(dc, cx - i, cx + i + 1, cy + depth / 2 - i, color); break;
    }
  }
}

// A raised (or pushed) face inside a black outline.
void Button(HDC dc, const RECT& r, bool pushed) {
  FillSolid(dc, r, colors::kFace);
  FrameSolid(dc, r, colors::kFrame);
  const RECT inner = InflateBy(r, -1);
  // A pushed face gets a shadow at the top and left only, with no highlight, so it seems to sink
  // below its outline.
  if (pushed) {
    HLine(dc, inner.left, inner.right, inner.top, colors::kShadow);
    VLine(dc, inner.left, inner.top, inner.bottom, colors::kShadow);
  } else {
    FrameTwoTone(dc, inner, colors::kHighlight, colors::kShadow);
  }
}

}  // namespace

void PaintDownArrowButton(HDC dc, const RECT& r, bool pushed, bool enabled) {
  Button(dc, r, pushed);
  // Only the arrow moves, one pixel right and down; the button's outline stays where it is.
  const RECT box = pushed ? MakeRect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1) : r;
  Triangle(dc, box, Direction::Down, enabled ? colors::kWindowText : colors::kShadow);
}

void PaintScrollBar(HDC dc, const RECT& r, const ScrollBarModel& model, const ScrollBarPaintState& state) {
  ScrollBarGeometry g = LayoutScrollBar(ToRect(r), state.vertical, model);
  // Replaces the thumb's place from the model with the dragged one, keeping its length. In a
  // vertical bar of 16 by 100 at 0,0 the track runs from 16 to 84 and the thumb can travel 52, so
  // a dragLeading of 60 is cut to 52 and the thumb is drawn from 68 to 84.
  if (!g.thumb.empty() && state.dragLeading >= 0) {
    const int thumb = state.vertical ? g.thumb.height() : g.thumb.width();
    const int travel = (state.vertical ? g.track.height() : g.track.width()) - thumb;
    const int at =
        (state.vertical ? g.track.top : g.track.left) + std::clamp(state.dragLeading, 0, std::max(0, travel));
    if (state.vertical)
      g.thumb = Rect{g.thumb.left, at, g.thumb.right, at + thumb};
    else
      g.thumb = Rect{at, g.thumb.top, at + thumb, g.thumb.bottom};
  }
  // The track, with the held page area darkened.
  const RECT track = ToRECT(g.track);
  FillSolid(dc, track, colors::kFace);
  // The held area reaches from the track's end to the near edge of the thumb, as placed above.
  // Without a thumb there is no such edge, so nothing is darkened, even though HitTestScrollBar
  // still reports page parts then.
  if (!g.thumb.empty() && (state.pressed == ScrollPart::PageUpTrack || state.pressed == ScrollPart::PageDownTrack)) {
    Rect held = g.track;
    const bool before = state.pressed == ScrollPart::PageUpTrack;
    if (state.vertical) {
      if (before)
        held.bottom = g.thumb.top;
      else
        held.top = g.thumb.bottom;
    } else {
      if (before)
        held.right = g.thumb.left;
      else
        held.left = g.thumb.right;
    }
    FillSolid(dc, ToRECT(held), colors::kShadow);
  }
  FrameSolid(dc, r, colors::kFrame);

  // An enabled bar with no thumb, because its range is empty or it is too short, gets grey arrows
  // like a disabled one.
  const COLORREF arrowInk = state.enabled && !g.thumb.empty() ? colors::kWindowText : colors::kShadow;
  const bool upPushed = state.pressed == ScrollPart::LineUpArrow;
  const bool downPushed = state.pressed == ScrollPart::LineDownArrow;
  RECT up = ToRECT(g.upArrow);
  RECT down = ToRECT(g.downArrow);
  Button(dc, up, upPushed);
  Button(dc, down, downPushed);
  // The triangles are shifted only after the buttons have been painted, so the faces keep their
  // place and just the arrows move.
  if (upPushed) up = MakeRect(up.left + 1, up.top + 1, up.right + 1, up.bottom + 1);
  if (downPushed) down = MakeRect(down.left + 1, down.top + 1, down.right + 1, down.bottom + 1);
  Triangle(dc, up, state.vertical ? Direction::Up : Direction::Left, arrowInk);
  Triangle(dc, down, state.vertical ? Direction::Down : Direction::Right, arrowInk);

  // A disabled bar shows a bare track. The thumb comes last so that it covers the track and the
  // outline.
  if (state.enabled && !g.thumb.empty()) Button(dc, ToRECT(g.thumb), false);
}

}  // namespace platform::controls
