#include "platform/hosts/common/compose.h"

#include <algorithm>
#include <iterator>

namespace platform::hosts {

namespace {

Rect ScreenArea(const TopLevelView& top) {
  return {top.x, top.y, top.x + top.surface->width(), top.y + top.surface->height()};
}

}  // namespace

void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::vector<std::uint32_t>& out) {
  if (area.empty()) {
    out.clear();
    return;
  }
  const auto width = static_cast<std::size_t>(area.width());
  out.resize(width * static_cast<std::size_t>(area.height()));
  ComposeArea(tops, area, out.data());
}

void ComposeArea(const std::vector<TopLevelView>& tops, const Rect& area, std::uint32_t* out) {
  if (area.empty()) return;
  const auto width = static_cast<std::size_t>(area.width());
  auto shows = [](const TopLevelView& t) { return t.visible && t.surface != nullptr; };
  auto covers = [&](const TopLevelView& t) { return shows(t) && Intersect(area, ScreenArea(t)) == area; };
  // Whatever lies below the topmost window that covers all of the area is
  // never seen: start there, and fill black only when no window covers it.
  auto first = std::find_if(tops.rbegin(), tops.rend(), covers);
  std::size_t start = first == tops.rend() ? 0 : static_cast<std::size_t>(tops.rend() - first) - 1;
  if (first == tops.rend()) std::fill(out, out + width * static_cast<std::size_t>(area.height()), 0u);
  for (std::size_t i = start; i < tops.size(); ++i) {
    const TopLevelView& top = tops[i];
    if (!shows(top)) continue;
    const Surface& s = *top.surface;
    Rect part = Intersect(area, ScreenArea(top));
    if (part.empty()) continue;
    for (int y = part.top; y < part.bottom; ++y) {
      std::uint32_t* to = out + static_cast<std::size_t>(y - area.top) * width + (part.left - area.left);
      s.ReadRow(y - top.y, part.left - top.x, part.right - top.x, to);
    }
  }
}

const TopLevelView* SoleCover(const std::vector<TopLevelView>& tops, const Rect& area) {
  for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
    if (!top->visible || top->surface == nullptr) continue;
    const Rect shown = Intersect(area, ScreenArea(*top));
    if (shown.empty()) continue;
    return shown == area ? &*top : nullptr;
  }
  return nullptr;
}

Rect InkBounds(const std::vector<TopLevelView>& tops) {
  Rect all;
  for (const auto& top : tops) {
    if (!top.visible || top.surface == nullptr) continue;
    all = Union(all, Offset(top.surface->InkBounds(), top.x, top.y));
  }
  return all;
}

Rect InkBounds(const std::vector<TopLevelView>& tops, const Rect& area) {
  Rect all;
  for (const auto& top : tops) {
    if (!top.visible || top.surface == nullptr) continue;
    const Rect part = Intersect(area, ScreenArea(top));
    if (part.empty()) continue;
    const Rect ink = top.surface->InkBox(Offset(part, -top.x, -top.y));
    if (!ink.empty()) all = Union(all, Offset(ink, top.x, top.y));
  }
  return all;
}

namespace {

bool Ink(std::uint32_t p) { return (p & 0xFFFFFF) != 0; }

// Whether any of the eight pixels from `p` is not black: the black margins
// and rows are passed over eight pixels at a time.
constexpr int kRun = 8;
bool InkIn8(const std::uint32_t* p) {
  std::uint32_t any = 0;
  for (int i = 0; i < kRun; ++i) any |= p[i];
  return Ink(any);
}

// The first column in [from, to) of `row` that is not black, or `to`.
int FirstInk(const std::uint32_t* row, int from, int to) {
  while (to - from >= kRun && !InkIn8(row + from)) from += kRun;
  while (from < to && !Ink(row[from])) ++from;
  return from;
}

// One past the last column in [from, to) of `row` that is not black, or `from`.
int EndOfInk(const std::uint32_t* row, int from, int to) {
  while (to - from >= kRun && !InkIn8(row + to - kRun)) to -= kRun;
  while (to > from && !Ink(row[to - 1])) --to;
  return to;
}

}  // namespace

// Found from the first and the last row with ink; the rows between them only
// need looking at where they could widen the box, left and right of it.
Rect InkBox(const std::uint32_t* pixels, int width, int sx, int sy, const Rect& area) {
  const int w = area.width();
  auto row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(sy + y) * width + sx; };
  int top = 0;
  int left = w;
  for (; top < area.height(); ++top) {
    left = FirstInk(row(top), 0, w);
    if (left < w) break;
  }
  if (top == area.height()) return {};
  int right = EndOfInk(row(top), left, w);
  int bottom = area.height() - 1;
  for (; bottom > top; --bottom) {
    const int first = FirstInk(row(bottom), 0, w);
    if (first == w) continue;
    left = std::min(left, first);
    right = std::max(right, EndOfInk(row(bottom), first, w));
    break;
  }
  for (int y = top + 1; y < bottom; ++y) {
    left = FirstInk(row(y), 0, left);
    right = EndOfInk(row(y), right, w);
  }
  return {area.left + left, area.top + top, area.left + right, area.top + bottom + 1};
}

}  // namespace platform::hosts
