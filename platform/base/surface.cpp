#include "platform/base/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kMaxDirtyRects = 8;

long long Area(const Rect& r) { return r.empty() ? 0 : static_cast<long long>(r.width()) * r.height(); }
}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.empty()) return {};
  return r;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Rect Offset(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

Surface::Surface(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

void Surface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Fresh memory each time: zero as it comes, and untouched until drawn on.
  PixelBuffer().swap(pixels_);
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  inked_ = {};
  if (fill != 0) Fill(bounds(), fill);
  dirty_.clear();
  MarkDirty(bounds());
}

void Surface::Fill(const Rect& area, std::uint32_t pixel, const Rect& clip) {
  Rect r = Intersect(Intersect(area, clip), bounds());
  if (r.empty()) return;
  // Black needs writing only where something was drawn; a fill that covers
  // all of that leaves the surface black throughout.
  const Rect write = pixel == 0 ? Intersect(r, inked_) : r;
  for (int y = write.top; y < write.bottom; ++y) std::fill(at(y) + write.left, at(y) + write.right, pixel);
  if (pixel != 0) {
    inked_ = Union(inked_, r);
  } else if (Intersect(inked_, r) == inked_) {
    inked_ = {};
  }
  MarkDirty(r);
}

void Surface::Blit(const Surface& src, int sx, int sy, int width, int height, int dx, int dy, const Rect& clip) {
  // Clip the source block to the source surface, moving the destination along.
  Rect s = Intersect({sx, sy, sx + width, sy + height}, src.bounds());
  if (s.empty()) return;
  Rect d = Offset(s, dx - sx, dy - sy);
  Rect r = Intersect(Intersect(d, clip), bounds());
  if (r.empty()) return;
  const int offX = sx - dx;
  const int offY = sy - dy;
  const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t);
  if (&src == this && offY < 0) {
    for (int y = r.bottom - 1; y >= r.top; --y) std::memmove(at(y) + r.left, src.at(y + offY) + r.left + offX, bytes);
  } else {
    for (int y = r.top; y < r.bottom; ++y) std::memmove(at(y) + r.left, src.at(y + offY) + r.left + offX, bytes);
  }
  inked_ = Union(inked_, r);
  MarkDirty(r);
}

void Surface::MarkDirty(const Rect& area) {
  Rect r = Intersect(area, bounds());
  if (r.empty()) return;
  // Merge with a rectangle that it overlaps or touches when that costs little.
  for (auto& d : dirty_) {
    Rect u = Union(d, r);
    if (Area(u) <= Area(d) + Area(r) + (Area(u) / 4)) {
      d = u;
      return;
    }
  }
  if (dirty_.size() < kMaxDirtyRects) {
    dirty_.push_back(r);
    return;
  }
  // Too many: fold the new one into the rectangle it grows least.
  std::size_t best = 0;
  long long bestGrowth = -1;
  for (std::size_t i = 0; i < dirty_.size(); ++i) {
    long long growth = Area(Union(dirty_[i], r)) - Area(dirty_[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  dirty_[best] = Union(dirty_[best], r);
}

std::vector<Rect> Surface::TakeDirty() {
  std::vector<Rect> out;
  out.swap(dirty_);
  return out;
}

void Surface::TakeDirty(std::vector<Rect>& out) {
  out.assign(dirty_.begin(), dirty_.end());
  dirty_.clear();
}

}  // namespace platform
