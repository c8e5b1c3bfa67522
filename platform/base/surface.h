// A plain 32-bit pixel surface: what windows and bitmaps draw into and what a
// host presents. Pixels are 0x00RRGGBB. Every drawing operation clips to the
// surface and records the rectangle it touched, so that a host can present
// only what changed.
#pragma once

#include <cstdint>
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

// A copy of a surface's pixels, row after row.
using PixelBuffer = std::vector<std::uint32_t>;

// A surface keeps only the rows that hold something other than black, each
// with the span of columns outside which it is black: a large window that is
// black but for a line of text costs the rows of that text, wherever on the
// window it is, and its black needs neither memory nor time. A row comes into
// being when it is drawn on and goes when it is black again. (A small surface
// takes all its rows in one block when it is first drawn on.)
//
// A block blitted from another surface is not copied at once: the surface
// borrows it, keeping where it came from, and hosts read it from there
// (ReadRow, InkBox). The copy is made when anything else needs the pixels
// here, when the block is partly drawn over, or when the surface it came from
// is about to change or go. So a text drawn once into a bitmap and blitted
// to the screen at every tick lies in memory once, and the blit costs no
// copy. A surface holds one borrowed block at most: the next blit copies what
// the new one does not cover of the old.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0);
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  ~Surface();

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  // Row y for writing: whoever writes several rows asks for each of them,
  // and writes a row before asking the surface anything else (the ink box
  // last found is forgotten when the row is asked for, not when written).
  // All of the row counts as drawn on until a fill or a blit finds out better.
  std::uint32_t* row(int y) { return WriteRow(y, 0, width_); }
  // The same for writing only columns [left, right) of the row.
  std::uint32_t* WriteRow(int y, int left, int right);
  // Row y for reading, width() pixels; a row never drawn on reads as black.
  const std::uint32_t* row(int y) const;
  // Columns [left, right) of row y, as row(y) shows them, into `out`; a
  // borrowed block is read where it lies. Needs 0 <= left <= right <= width().
  void ReadRow(int y, int left, int right, std::uint32_t* out) const;
  // Whether columns [left, right) of row y hold `pixels`, read as ReadRow does.
  bool RowMatches(int y, int left, int right, const std::uint32_t* pixels) const;
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  // A copy of all the pixels, row after row.
  PixelBuffer pixels() const;
  // Outside this box every pixel is 0 (black); it may hold black pixels too.
  Rect InkBounds() const;
  // The smallest box holding every pixel of `area` that is not black; empty
  // when all of them are black. Costs a look at each row of the area, and at
  // pixels only where a row's ink crosses the area's edge.
  Rect InkBox(const Rect& area) const;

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

  // How many rows hold memory now, the spare ones kept for reuse included.
  int RowsHeld() const;

 private:
  // A row: its pixels (null while it is all black) and the columns
  // [left, right) outside which it is black. `exact` when left and right are
  // pixels that are not black; otherwise a pixel-by-pixel look may narrow them.
  struct Row {
    std::uint32_t* pixels = nullptr;
    int left = 0;
    int right = 0;
    bool exact = true;
  };

  // A block blitted from `from` and not yet copied: `area` here shows the
  // block at `area` moved by (dx, dy) in `from`. Rows here are black
  // within `area` while the block is borrowed.
  struct Borrowed {
    const Surface* from = nullptr;
    Rect area;
    int dx = 0;
    int dy = 0;
  };
  // Copies the borrowed block in for real. A const surface may do it too:
  // the pixels it shows stay the same.
  void Settle() const;
  // The same for the parts of the borrowed block outside `keep` (all of it
  // when `keep` is empty), which a new block is about to cover; the
  // borrowing ends.
  void SettleOutside(const Rect& keep);
  // Whether the borrowed block shows in columns [left, right) of row y, and
  // where: columns [l, r).
  bool Lends(int y, int left, int right, int& l, int& r) const;
  void Unborrow();
  // Before this surface's pixels change or go: the surfaces borrowing from
  // it copy their blocks, and the last ink box found is forgotten.
  void AboutToChange();
  // Copies `b` (in this surface, clipped) from `src` at `b` moved by (dx, dy).
  void CopyBlock(const Surface& src, const Rect& b, int dx, int dy);
  // The ink box of the borrowed block within `area`.
  Rect BorrowedInk(const Rect& area) const;
  // Row y as this surface holds it, the borrowed block aside.
  const std::uint32_t* OwnRow(int y) const;

  // Memory for row y: from the block of a small surface, else a spare row or new.
  std::uint32_t* Take(int y);
  bool Blocked() const;
  void Release(Row& r);
  void Clear();
  // Narrows row y's span to its ink; the span is only a cache of the pixels,
  // so a const surface may do it too.
  void Tighten(int y) const;
  // The row's ink within [from, to), from its span and, where needed, its pixels.
  void InkWithin(int y, int from, int to, int& left, int& right) const;
  // Row y's pixels [from, to) became black, or were replaced by pixels whose
  // ink is [inkLeft, inkRight); the span of the rest is found by looking.
  void Replaced(int y, int from, int to, int inkLeft, int inkRight);
  // Row y's columns [from, to) made black.
  void Blacken(int y, int from, int to);

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<Row> rows_;
  // Rows that went black, kept (black) for the next row that is drawn on.
  std::vector<std::uint32_t*> spare_;
  // The box of the spans, or stale when a span has narrowed since it was taken.
  mutable Rect inked_;
  mutable bool inkedStale_ = false;
  // A black row for reading rows that hold nothing, when the shared one is too narrow.
  std::uint32_t* black_ = nullptr;
  // A small surface's rows, all in one.
  std::uint32_t* block_ = nullptr;
  std::vector<Rect> dirty_;
  mutable Borrowed borrowed_;
  // The surfaces that borrow a block of this one.
  mutable std::vector<Surface*> borrowers_;
  // The last InkBox asked for and found.
  mutable Rect inkAsked_;
  mutable Rect inkFound_;
  mutable bool inkKnown_ = false;
};

}  // namespace platform
