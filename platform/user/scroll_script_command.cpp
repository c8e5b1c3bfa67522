// scroll-id: a scroll-bar control used with the pointer as a user would, a
// click on an arrow or on the shaft beside the thumb, or the thumb dragged
// to the place of a position.
#include "platform/user/window_script_commands.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/scroll_bar_model.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace platform::user {

namespace {

using controls::ScrollBarGeometry;

// Takes the next word off the front of `rest`; the result points into the caller's text. A
// carriage return ends a word but is not skipped, so one at the end of a line yields empty words
// from then on, not a stray argument.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r') ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Longer class names are cut to the buffer, and still cannot equal the nine letters sought.
bool IsScrollBar(HWND hwnd) {
  char name[16] = {};
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, "SCROLLBAR") == 0;
}

// Rebuilds the control's model from the range it reports and a given position, as its own record
// is not reachable from here.
controls::ScrollBarModel ModelOf(HWND bar, int pos) {
  int min = 0;
  int max = 0;
  GetScrollRange(bar, SB_CTL, &min, &max);
  controls::ScrollBarModel model;
  model.SetRange(static_cast<std::int16_t>(min), static_cast<std::int16_t>(max));
  model.SetPos(pos);
  return model;
}

ScrollBarGeometry GeometryOf(HWND bar, const controls::ScrollBarModel& model) {
  RECT client;
  GetClientRect(bar, &client);
  const bool vertical = (GetWindowLong(bar, GWL_STYLE) & SBS_VERT) != 0;
  // The same layout call that the control uses for hit testing, so the rectangles agree with where
  // it will see the pointer.
  return controls::LayoutScrollBar(Rect{0, 0, client.right, client.bottom}, vertical, model);
}

POINT Centre(HWND bar, const Rect& r) {
  POINT p{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
  ClientToScreen(bar, &p);
  return p;
}

std::string Move(POINT p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y); }

bool ClickAt(ScriptRunner& script, HWND bar, const Rect& r, std::string& error) {
  // The shaft on one side is empty when the thumb touches that arrow, and a click there would hit
  // something else.
  if (r.empty()) {
    error = "no room there on the scroll bar";
    return false;
  }
  return script.RunLine(Move(Centre(bar, r)), error) && script.RunLine("click left", error);
}

// The shaft between the thumb and the arrow on one side.
Rect Shaft(const ScrollBarGeometry& g, bool before, bool vertical) {
  // With a track from 17 to 183 and a thumb from 60 to 77, the side before is 17 to 60 and the
  // side after 77 to 183.
  Rect r = g.track;
  if (vertical) {
    (before ? r.bottom : r.top) = before ? g.thumb.top : g.thumb.bottom;
  } else {
    (before ? r.right : r.left) = before ? g.thumb.left : g.thumb.right;
  }
  return r;
}

// Grabs the thumb at its centre and lets it go where the bar reads `target`
// (the middle of the pixels that stand for it, or the nearest one).
bool DragThumb(ScriptRunner& script, HWND bar, std::string_view posText, std::string& error) {
  int target = 0;
  auto [end, ec] = std::from_chars(posText.data(), posText.data() + posText.size(), target);
  // The whole word must be a number: "12x" leaves text over and is refused, and so is an empty
  // word.
  if (posText.empty() || ec != std::errc{} || end != posText.data() + posText.size()) {
    error = "expected a position after thumb, not \"" + std::string(posText) + "\"";
    return false;
  }
  const controls::ScrollBarModel model = ModelOf(bar, GetScrollPos(bar, SB_CTL));
  const ScrollBarGeometry g = GeometryOf(bar, model);
  if (g.thumb.empty()) {
    error = "the scroll bar has no thumb";
    return false;
  }
  const Rect& t = g.thumb;
  const Rect& track = g.track;
  // Must match the offset the control takes when the button goes down at Centre: for a thumb from
  // 60 to 77 the centre is 68, 8 past the edge, and half of 17 is also 8.
  const int grab = g.vertical ? t.height() / 2 : t.width() / 2;
  const int first = g.vertical ? track.top : track.left;
  const int last = g.vertical ? track.bottom : track.right;
  int bestFrom = -1, bestTo = -1, bestDistance = 1 << 30;
  // Tries each track pixel as the place of release and keeps the first run of neighbouring pixels
  // whose position comes nearest. If pixels 40 to 43 all read as the target, the run's middle is
  // 41.
  for (int p = first; p < last; ++p) {
    const int distance = std::abs(controls::ThumbDragPosition(g, model, p, grab) - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      bestFrom = bestTo = p;
    } else if (distance == bestDistance && bestTo == p - 1) {
      bestTo = p;
    }
  }
  const int along = (bestFrom + bestTo) / 2;
  POINT from = Centre(bar, t);
  POINT to{static_cast<std::int16_t>(g.vertical ? (t.left + t.right) / 2 : along),
           static_cast<std::int16_t>(g.vertical ? along : (t.top + t.bottom) / 2)};
  ClientToScreen(bar, &to);
  return script.RunLine(Move(from), error) && script.RunLine("down left", error) && script.RunLine(Move(to), error) &&
         script.RunLine("up left", error);
}

}  // namespace

bool ScrollId(ScriptRunner& script, std::string_view args, std::string& error) {
  std::string_view rest = args;
  std::string_view id = NextWord(rest);
  std::string_view part = NextWord(rest);
  std::string_view extra = NextWord(rest);
  HWND bar = 0;
  if (!ControlOfActive(id, bar, error)) return false;
  if (!IsScrollBar(bar)) {
    error = "control " + std::string(id) + " is not a scroll bar";
    return false;
  }
  const std::string name = LowerAscii(part);
  // Tested before the extra word is refused, since only thumb takes one.
  if (name == "thumb") return DragThumb(script, bar, extra, error);
  if (!extra.empty()) {
    error = "unexpected \"" + std::string(extra) + "\"";
    return false;
  }
  const ScrollBarGeometry g = GeometryOf(bar, ModelOf(bar, GetScrollPos(bar, SB_CTL)));
  const bool vertical = g.vertical;
  // The names depend on the direction: "left" on a vertical bar matches neither list and gets the
  // error below.
  const bool before = vertical ? (name == "up" || name == "page-up") : (name == "left" || name == "page-left");
  const bool after = vertical ? (name == "down" || name == "page-down") : (name == "right" || name == "page-right");
  if (!before && !after) {
    error = "expected " +
            std::string(vertical ? "up, down, page-up, page-down" : "left, right, page-left, page-right") +
            " or thumb POS, not \"" + std::string(part) + "\"";
    return false;
  }
  if (name.starts_with("page-")) return ClickAt(script, bar, Shaft(g, before, vertical), error);
  // upArrow is also the left arrow of a horizontal bar, and downArrow the right one.
  return ClickAt(script, bar, before ? g.upArrow : g.downArrow, error);
}

}  // namespace platform::user
