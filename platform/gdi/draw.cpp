// Pixels: fills, rectangles, lines, single pixels and the blits. Only MM_TEXT
// is mapped, so a logical point is a device point moved by the DC's origin.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// Fills, outlines, lines, pixels and blits are drawn here straight into a surface. Each drawing
// call starts with Begin, which finds the DC and resolves its target for that call alone; logical
// coordinates are then moved by the target's origin. Solid areas go through Surface::Fill with the
// clip. Code that writes through WriteRow has to check clip and bounds itself, and the change is
// then reported with MarkDirty. Brushes and pens are reduced to one pixel value by SolidPixel,
// whose false result means that part is left undrawn.
struct Drawing {
  DcObject* dc = nullptr;
  Target target;

  Rect ToDevice(const Rect& r) const { return Offset(r, target.originX, target.originY); }
  void Fill(const Rect& logical, std::uint32_t pixel) { target.surface->Fill(ToDevice(logical), pixel, target.clip); }
};

// On false the target must not be used, though d.dc may already be set when only the target failed
// to resolve.
bool Begin(HDC hdc, Drawing& d) {
  d.dc = FindDc(hdc);
  return d.dc != nullptr && ResolveTarget(*d.dc, d.target);
}

// Puts the corners in order, so a negative extent works: x 10 with width -4 covers columns 6 to 9.
Rect Normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The solid colour of a brush or pen, or nothing for null ones.
bool SolidPixel(HANDLE h, Kind kind, std::uint32_t& pixel) {
  Object* o = Find(h, kind);
  if (o == nullptr || o->null) return false;
  pixel = PixelFromColor(o->color);
  return true;
}

void Invert(Drawing& d, const Rect& logical) {
  Surface& s = *d.target.surface;
  // The rows are written directly, so the area is cut to both clip and surface first.
  Rect r = Intersect(Intersect(d.ToDevice(logical), d.target.clip), s.bounds());
  if (r.empty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = s.WriteRow(y, r.left, r.right);
    // The row pointer is indexed by surface x, not from r.left. Flipping the 24 colour bits leaves
    // the top byte alone, and a second pass restores the pixel.
    for (int x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFF;
  }
  s.MarkDirty(r);
}

// The raster operations that need no source.
bool IsPatternRop(DWORD rop) { return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT; }

void PatternBlt(Drawing& d, const Rect& logical, DWORD rop) {
  std::uint32_t pixel = 0;
  switch (rop) {
    case BLACKNESS: d.Fill(logical, 0x000000); break;
    case WHITENESS: d.Fill(logical, 0xFFFFFF); break;
    case DSTINVERT: Invert(d, logical); break;
    default:  // PATCOPY, and what this layer does not mix
      if (SolidPixel(d.dc->state.brush, Kind::Brush, pixel)) d.Fill(logical, pixel);
      break;
  }
}

// Does not mark the surface dirty; LineTo does that once for the whole line.
void PutPixel(Drawing& d, int x, int y, std::uint32_t pixel) {
  int dx = x + d.target.originX;
  int dy = y + d.target.originY;
  if (!d.target.clip.contains(dx, dy) || !d.target.surface->bounds().contains(dx, dy)) return;
  d.target.surface->WriteRow(dy, dx, dx + 1)[dx] = pixel;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using platform::Rect;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Drawing d;
  if (rect == nullptr || Find(brush, Kind::Brush) == nullptr || !Begin(hdc, d)) return 0;
  std::uint32_t pixel = 0;
  // A null brush paints nothing, yet the call still reports success.
  if (SolidPixel(brush, Kind::Brush, pixel)) d.Fill(platform::ToRect(*rect), pixel);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Drawing d;
  if (rect == nullptr || Find(brush, Kind::Brush) == nullptr || !Begin(hdc, d)) return 0;
  std::uint32_t pixel = 0;
  Rect r = platform::ToRect(*rect);
  // An empty rectangle has to stop here, because the one-pixel strips below would otherwise fall
  // outside it.
  if (r.empty() || !SolidPixel(brush, Kind::Brush, pixel)) return 1;
  // The strips share their corner pixels, which is harmless because a fill just sets the same
  // value again.
  d.Fill({r.left, r.top, r.right, r.top + 1}, pixel);
  d.Fill({r.left, r.bottom - 1, r.right, r.bottom}, pixel);
  d.Fill({r.left, r.top, r.left + 1, r.bottom}, pixel);
  d.Fill({r.right - 1, r.top, r.right, r.bottom}, pixel);
  return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
  Drawing d;
  if (rect != nullptr && Begin(hdc, d)) Invert(d, platform::ToRect(*rect));
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
  Drawing d;
  if (rect == nullptr || !Begin(hdc, d)) return;
  Rect r = platform::ToRect(*rect);
  if (r.empty()) return;
  // Every other pixel along the border, counted around it in surface
  // coordinates so that neighbouring frames keep the same rhythm.
  platform::Surface& s = *d.target.surface;
  // Inverts one border point if the sum of its surface coordinates is even. Each point may be
  // visited only once, since a second visit would undo the first.
  auto dot = [&](int x, int y) {
    int dx = x + d.target.originX;
    int dy = y + d.target.originY;
    if (((dx + dy) & 1) != 0 || !d.target.clip.contains(dx, dy) || !s.bounds().contains(dx, dy)) return;
    s.WriteRow(dy, dx, dx + 1)[dx] ^= 0x00FFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a frame one pixel high the top and bottom rows are the same, so the second dot is
    // skipped. The side loop leaves out both rows for the same reason, and the right column is
    // skipped when the frame is one pixel wide.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  s.MarkDirty(Intersect(d.ToDevice(r), d.target.clip));
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Drawing d;
  if (!Begin(hdc, d)) return FALSE;
  Rect r = Normalized(left, top, right, bottom);
  if (r.empty()) return TRUE;
  std::uint32_t penPixel = 0;
  std::uint32_t brushPixel = 0;
  bool pen = SolidPixel(d.dc->state.pen, Kind::Pen, penPixel);
  Rect inside = r;
  if (pen) {
    Object* p = Find(d.dc->state.pen, Kind::Pen);
    // The pen is limited to half the shape, rounded up, so the strips stay inside it. A pen of 4
    // on a 5 by 9 shape becomes min(4, 3, 5) = 3.
    int w = std::min({p->penWidth, (r.width() + 1) / 2, (r.height() + 1) / 2});
    d.Fill({r.left, r.top, r.right, r.top + w}, penPixel);
    d.Fill({r.left, r.bottom - w, r.right, r.bottom}, penPixel);
    d.Fill({r.left, r.top, r.left + w, r.bottom}, penPixel);
    d.Fill({r.right - w, r.top, r.right, r.bottom}, penPixel);
    inside = {r.left + w, r.top + w, r.right - w, r.bottom - w};
  } else {
    // Without an outline the shape is one pixel smaller to the right and below.
    inside = {r.left, r.top, r.right - 1, r.bottom - 1};
  }
  if (SolidPixel(d.dc->state.brush, Kind::Brush, brushPixel)) d.Fill(inside, brushPixel);
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  POINT old = dc->state.position;
  dc->state.position = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  // The old position is packed with x in the low word and y in the high one. Going through WORD
  // keeps a negative x from spilling into y: (-1, 2) gives 0x0002FFFF.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

// The end point itself is not drawn, so lines joined end to start draw each
// pixel once.
BOOL LineTo(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  int x0 = dc->state.position.x;
  int y0 = dc->state.position.y;
  // The position moves before any drawing is tried, so a null pen or a missing target still leaves
  // the next line starting in the right place.
  dc->state.position = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  Drawing d;
  std::uint32_t pixel = 0;
  if (!Begin(hdc, d) || !SolidPixel(d.dc->state.pen, Kind::Pen, pixel)) return TRUE;
  if (y0 == y || x0 == x) {
    // The start is included and the end left out in either direction. From x 5 to 2 the span is
    // min(5, 3) = 3 up to max(6, 2) = 6, so columns 3, 4 and 5 are filled.
    Rect line = y0 == y ? Rect{std::min(x0, x + 1), y, std::max(x0 + 1, x), y + 1}
                        : Rect{x, std::min(y0, y + 1), x + 1, std::max(y0 + 1, y)};
    // Start and end are the same point, so nothing is drawn; the rectangle above would still hold
    // one pixel.
    if (x0 == x && y0 == y) return TRUE;
    d.Fill(line, pixel);
    return TRUE;
  }
  // Bresenham's line, with dy kept negative so that one error term serves both axes. From (0,0) to
  // (3,1), err starts at 3 - 1 = 2 and the pixels are (0,0), (1,0) and (2,1); the loop ends on
  // reaching (3,1).
  int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  int cx = x0, cy = y0;
  while (cx != x || cy != y) {
    PutPixel(d, cx, cy, pixel);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
  Rect box{std::min(x0, x), std::min(y0, y), std::max(x0, x) + 1, std::max(y0, y) + 1};
  d.target.surface->MarkDirty(Intersect(d.ToDevice(box), d.target.clip));
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Drawing d;
  if (!Begin(hdc, d)) return CLR_INVALID;
  int dx = x + d.target.originX;
  int dy = y + d.target.originY;
  // A point outside the clip or the surface is not drawn and gives CLR_INVALID, the same answer as
  // for a bad DC.
  if (!d.target.clip.contains(dx, dy) || !d.target.surface->bounds().contains(dx, dy)) return CLR_INVALID;
  d.target.surface->WriteRow(dy, dx, dx + 1)[dx] = platform::PixelFromColor(color);
  d.target.surface->MarkDirty({dx, dy, dx + 1, dy + 1});
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Drawing d;
  if (!Begin(hdc, d)) return CLR_INVALID;
  int dx = x + d.target.originX;
  int dy = y + d.target.originY;
  if (!d.target.clip.contains(dx, dy) || !d.target.surface->bounds().contains(dx, dy)) return CLR_INVALID;
  return platform::ColorFromPixel(d.target.surface->pixel(dx, dy));
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Drawing d;
  if (!Begin(hdc, d)) return FALSE;
  PatternBlt(d, Normalized(x, y, x + width, y + height), rop);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  Drawing d;
  if (!Begin(dest, d)) return FALSE;
  // Handled before the source is looked at, so these operations work with a source DC of 0.
  if (IsPatternRop(rop)) {
    PatternBlt(d, Normalized(x, y, x + width, y + height), rop);
    return TRUE;
  }
  // Every other operation copies the source as SRCCOPY does: the saver and
  // the controls mix nothing else.
  Drawing s;
  if (!Begin(src, s)) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  // Keep to what the source may show (its window's area, or its bitmap).
  Rect wanted{srcX + s.target.originX, srcY + s.target.originY, 0, 0};
  wanted.right = wanted.left + width;
  wanted.bottom = wanted.top + height;
  Rect from = Intersect(Intersect(wanted, s.target.clip), s.target.surface->bounds());
  if (from.empty()) return TRUE;
  // The target moves by as much as was cut off the source's left and top. With srcX -3 and a
  // source origin of 0, three columns are lost and the copy starts at x + 3.
  int toX = x + d.target.originX + (from.left - wanted.left);
  int toY = y + d.target.originY + (from.top - wanted.top);
  d.target.surface->Blit(*s.target.surface, from.left, from.top, from.width(), from.height(), toX, toY, d.target.clip);
  return TRUE;
}
