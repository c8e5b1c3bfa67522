/*
 * Holds a scroll bar's range and position and turns them into rectangles, hits, scroll codes and
 * new positions, without any window or drawing. LayoutScrollBar places the parts from the model,
 * HitTestScrollBar finds the part under a point in that geometry, and ScrollCodeFor gives the code
 * to send. ApplyScrollCode and ThumbDragPosition compute a position but leave the model as it is;
 * the caller stores it with SetPos. Geometry is a snapshot, so it has to be laid out again after
 * the range, position or rectangle changes.
 */
#include "platform/controls/scroll_bar_model.h"

#include <algorithm>

#include "platform/controls/controls.h"

namespace platform::controls {

void ScrollBarModel::SetRange(std::int16_t min, std::int16_t max) {
  min_ = min;
  max_ = max;
  // Runs the old position through the clamp again, so a position of 80 becomes 50 when the range
  // shrinks to 0 to 50.
  SetPos(pos_);
}

std::int16_t ScrollBarModel::SetPos(int pos) {
  const std::int16_t previous = pos_;
  // The limits are sorted first because std::clamp needs low <= high, while SetRange accepts them
  // in either order.
  const int low = std::min(min_, max_);
  const int high = std::max(min_, max_);
  // Clamped as an int before narrowing, so a request for 40000 in a range of 0 to 100 ends at 100
  // instead of wrapping round.
  pos_ = static_cast<std::int16_t>(std::clamp(pos, low, high));
  return previous;
}

namespace {

// Lengths along the bar's axis and across it.
struct Axis {
  int start, length, thickness;
};

Axis AxisOf(const Rect& bar, bool vertical) {
  if (vertical) return {bar.top, bar.height(), bar.width()};
  return {bar.left, bar.width(), bar.height()};
}

// Builds a piece of the bar from `from` to `to` along its axis and over its full thickness, so
// that the layout code needs no separate vertical and horizontal versions.
Rect Span(const Rect& bar, bool vertical, int from, int to) {
  if (vertical) return {bar.left, from, bar.right, to};
  return {from, bar.top, to, bar.bottom};
}

int Along(const Rect& r, bool vertical) { return vertical ? r.top : r.left; }

}  // namespace

ScrollBarGeometry LayoutScrollBar(const Rect& bar, bool vertical, const ScrollBarModel& model) {
  ScrollBarGeometry g;
  g.vertical = vertical;
  g.bar = bar;
  const Axis a = AxisOf(bar, vertical);
  // Arrows shrink to share a bar shorter than two of them.
  const int arrow = std::max(0, std::min(a.thickness, a.length / 2));
  const int end = a.start + a.length;
  g.upArrow = Span(bar, vertical, a.start, a.start + arrow);
  g.downArrow = Span(bar, vertical, end - arrow, end);
  g.track = Span(bar, vertical, a.start + arrow, end - arrow);
  const int trackLength = a.length - 2 * arrow;
  const int thumb = a.thickness;
  const int range = model.max() - model.min();
  // The square thumb needs a track at least as long as the bar is thick. With an empty or reversed
  // range, or too little room, the thumb stays empty, and the other functions take that as their
  // sign that there is nothing to drag.
  if (range > 0 && trackLength >= thumb && thumb > 0) {
    // In 64 bits: a full 16-bit range times a long track overflows an int.
    const int offset =
        static_cast<int>(static_cast<std::int64_t>(model.pos() - model.min()) * (trackLength - thumb) / range);
    // In a vertical bar of 16 by 100 at 0,0 with range 0 to 100 and position 50, the arrows take
    // 16 each, the track is 68 long and the offset is 50 * (68 - 16) / 100 = 26, so the thumb runs
    // from 42 to 58.
    const int from = a.start + arrow + offset;
    g.thumb = Span(bar, vertical, from, from + thumb);
  }
  return g;
}

ScrollPart HitTestScrollBar(const ScrollBarGeometry& g, int x, int y) {
  if (!g.bar.contains(x, y)) return ScrollPart::None;
  if (g.upArrow.contains(x, y)) return ScrollPart::LineUpArrow;
  if (g.downArrow.contains(x, y)) return ScrollPart::LineDownArrow;
  if (!g.thumb.empty()) {
    if (g.thumb.contains(x, y)) return ScrollPart::Thumb;
    // Arrows and thumb are ruled out by now, so the point is on the track, and comparing it with
    // the thumb's leading edge is enough to tell the side.
    const int at = g.vertical ? y : x;
    return at < Along(g.thumb, g.vertical) ? ScrollPart::PageUpTrack : ScrollPart::PageDownTrack;
  }
  // No thumb: the track still pages, by halves.
  if (!g.track.contains(x, y)) return ScrollPart::None;
  const int at = g.vertical ? y : x;
  const int middle = g.vertical ? (g.track.top + g.track.bottom) / 2 : (g.track.left + g.track.right) / 2;
  return at < middle ? ScrollPart::PageUpTrack : ScrollPart::PageDownTrack;
}

std::optional<WORD> ScrollCodeFor(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUpArrow: return SB_LINEUP;
    case ScrollPart::PageUpTrack: return SB_PAGEUP;
    case ScrollPart::PageDownTrack: return SB_PAGEDOWN;
    case ScrollPart::LineDownArrow: return SB_LINEDOWN;
    case ScrollPart::Thumb:
    case ScrollPart::None: return std::nullopt;
  }
  return std::nullopt;
}

std::int16_t ThumbDragPosition(const ScrollBarGeometry& g, const ScrollBarModel& model, int pointer, int grabOffset) {
  // Without a thumb a drag means nothing, so the position stays as it is.
  if (g.thumb.empty()) return model.pos();
  const int thumb = g.vertical ? g.thumb.height() : g.thumb.width();
  const int trackStart = Along(g.track, g.vertical);
  const int travel = (g.vertical ? g.track.height() : g.track.width()) - thumb;
  // A thumb that fills the track cannot move; returning here also keeps the division below from
  // dividing by zero.
  if (travel <= 0) return model.min();
  // With the 16 by 100 bar above, a pointer at 50 that grabbed the thumb 8 pixels in gives 50 - 8
  // - 16 = 26, and (26 * 100 + 26) / 52 = 50. Pointers beyond the track are held at its ends,
  // which give exactly min and max. When the range is larger than the travel, a drag skips some
  // positions: here one pixel gives 2, never 1.
  const int leading = std::clamp(pointer - grabOffset - trackStart, 0, travel);
  const int range = model.max() - model.min();
  // Rounded to the nearest position, so that the thumb lands where it was let go.
  return static_cast<std::int16_t>(model.min() + (static_cast<std::int64_t>(leading) * range + travel / 2) / travel);
}

std::optional<WORD> ScrollCodeForKey(ScrollKey key) {
  switch (key) {
    // Both arrow pairs work whichever way the bar lies, so Left also moves a vertical bar up a
    // line.
    case ScrollKey::Left:
    case ScrollKey::Up: return SB_LINEUP;
    case ScrollKey::Right:
    case ScrollKey::Down: return SB_LINEDOWN;
    case ScrollKey::PageUp: return SB_PAGEUP;
    case ScrollKey::PageDown: return SB_PAGEDOWN;
    case ScrollKey::Home: return SB_TOP;
    case ScrollKey::End: return SB_BOTTOM;
  }
  return std::nullopt;
}

std::int16_t ApplyScrollCode(const ScrollBarModel& model, WORD code, int page, int thumbPosition) {
  // Worked out as an int so that a step beyond the 16-bit limits does not wrap before the clamp at
  // the end.
  int pos = model.pos();
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumbPosition; break;
    case SB_TOP: pos = model.min(); break;
    case SB_BOTTOM: pos = model.max(); break;
    // Other codes, such as SB_ENDSCROLL, leave the position alone.
    default: break;
  }
  // Steps past an end stop there: position 95 plus a page of 10 in a range of 0 to 100 gives 100.
  // The limits are sorted as in SetPos, so a reversed range works as well.
  return static_cast<std::int16_t>(std::clamp(pos, static_cast<int>(std::min(model.min(), model.max())),
                                              static_cast<int>(std::max(model.min(), model.max()))));
}

}  // namespace platform::controls
