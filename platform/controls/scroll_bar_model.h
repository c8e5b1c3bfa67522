// A scroll bar without a window: its range and position, the geometry of
// its parts (two arrow buttons as long as the bar is thick, a square thumb,
// the track between), which part a point hits and the scroll code that
// part sends, the position a thumb drag stands for, and the keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/surface.h"
#include "platform/base/types.h"

namespace platform::controls {

class ScrollBarModel {
 public:
  std::int16_t min() const { return min_; }
  std::int16_t max() const { return max_; }
  std::int16_t pos() const { return pos_; }
  // SetScrollRange: the position is kept inside the new range.
  void SetRange(std::int16_t min, std::int16_t max);
  // SetScrollPos: clamped to the range; the previous position.
  std::int16_t SetPos(int pos);

 private:
  std::int16_t min_ = 0;
  std::int16_t max_ = 100;
  std::int16_t pos_ = 0;
};

enum class ScrollPart { None, LineUpArrow, PageUpTrack, Thumb, PageDownTrack, LineDownArrow };

// Rectangles relative to the bar's own rectangle as given.
struct ScrollBarGeometry {
  bool vertical = false;
  Rect bar;
  Rect upArrow;    // the left arrow of a horizontal bar
  Rect downArrow;  // the right arrow
  Rect track;      // between the arrows, thumb included
  Rect thumb;      // empty when the range is empty or there is no room
};

ScrollBarGeometry LayoutScrollBar(const Rect& bar, bool vertical, const ScrollBarModel& model);

ScrollPart HitTestScrollBar(const ScrollBarGeometry& g, int x, int y);
// The code a press on `part` sends (repeated while held); nothing for the
// thumb, which is dragged, and for no part.
std::optional<WORD> ScrollCodeFor(ScrollPart part);

// While the thumb is dragged: the position it stands for when the pointer
// is at `pointer` (x for horizontal, y for vertical), having grabbed the
// thumb `grabOffset` pixels from its leading edge (SB_THUMBTRACK, and
// SB_THUMBPOSITION on release).
std::int16_t ThumbDragPosition(const ScrollBarGeometry& g, const ScrollBarModel& model, int pointer, int grabOffset);

enum class ScrollKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };
// The code a key sends while the bar has the focus (SB_ENDSCROLL follows on
// key-up, as for a click).
std::optional<WORD> ScrollCodeForKey(ScrollKey key);

// What a code does to the position, for owners that move the thumb by the
// rule of one line and one `page` a step (the saver's own dialogs do their
// own arithmetic; this is for simple owners and for tests).
std::int16_t ApplyScrollCode(const ScrollBarModel& model, WORD code, int page, int thumbPosition);

}  // namespace platform::controls
