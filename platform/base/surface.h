// A plain 32-bit pixel surface: what windows and bitmaps draw into and what a
// host presents. Pixels are 0x00RRGGBB. Every drawing operation clips to the
// surface and records the rectangle it touched, so that a host can present
// only what changed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/types.h"

namespace platform {

// An integer rectangle, right and bottom exclusive. Wider than RECT so that
// clipping arithmetic never overflows.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);  // the bounding box; an empty side is ignored
Rect Offset(const Rect& r, int dx, int dy);
inline Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF), static_cast<BYTE>(p & 0xFF));
}

// The pixels' memory: taken from the system already zero (calloc), and not
// written again when a surface is made black, so that the pages of a large
// surface are touched only where something is drawn.
template <typename T>
struct ZeroedPixels {
  using value_type = T;
  ZeroedPixels() = default;
  template <typename U>
  ZeroedPixels(const ZeroedPixels<U>&) {}
  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  // A new element is left as calloc gave it, zero.
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  friend bool operator==(const ZeroedPixels&, const ZeroedPixels<U>&) {
    return true;
  }
};

using PixelBuffer = std::vector<std::uint32_t, ZeroedPixels<std::uint32_t>>;

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  // Row y for writing: whoever writes several rows asks for each of them.
  std::uint32_t* row(int y) {
    if (y < inked_.top || y >= inked_.bottom || inked_.left != 0 || inked_.right != width_) {
      inked_ = Union(inked_, {0, y, width_, y + 1});
    }
    return at(y);
  }
  const std::uint32_t* row(int y) const { return at(y); }
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  const PixelBuffer& pixels() const { return pixels_; }
  // Outside this box every pixel is 0 (black); it may hold black pixels too.
  Rect InkBounds() const { return inked_; }

  // New size; the content is lost and the whole surface counts as changed.
  void Resize(int width, int height, std::uint32_t fill = 0);

  // Fills `area` (clipped to `clip` and to the surface).
  void Fill(const Rect& area, std::uint32_t pixel, const Rect& clip);
  void Fill(const Rect& area, std::uint32_t pixel) { Fill(area, pixel, bounds()); }

  // Copies the `width` x `height` block at (sx, sy) of `src` to (dx, dy),
  // clipped to both surfaces and to `clip` (in this surface's coordinates).
  // `src` may be this surface.
  void Blit(const Surface& src, int sx, int sy, int width, int height, int dx, int dy, const Rect& clip);

  // For code that writes pixels itself through row().
  void MarkDirty(const Rect& area);
  bool HasDirty() const { return !dirty_.empty(); }
  // The changed rectangles since the last call, at most a few: close ones
  // are merged.
  std::vector<Rect> TakeDirty();
  // The same into `out`, replacing what it held: both keep their memory for
  // the next time.
  void TakeDirty(std::vector<Rect>& out);

 private:
  std::uint32_t* at(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* at(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  Rect inked_;
  std::vector<Rect> dirty_;
};

}  // namespace platform
