/*
 * Loads a FreeType face at one size and turns its glyphs into pixel advances and coverage or
 * colour images. Create sets the size or picks a bitmap strike, and must do so before the
 * constructor builds the HarfBuzz font on the same face. After that GlyphAt is the one way to a
 * glyph: it renders on first use and keeps the result. HarfBuzz's advance callback goes through it
 * too, so shaping fills the same cache that drawing reads and the two agree on widths.
 */
#include "platform/text/sized_face.h"

#include <hb-ft.h>

#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

// Rounds 26.6 fixed point to the nearest pixel, halves upwards: 96 (1.5 pixels) gives 2 and -96
// gives -1.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// HarfBuzz lays glyphs out with the advances the font draws with: whole
// pixels of the hinted outline, widened by synthetic bold, or a colour
// bitmap's scaled width. Everything else it asks of the face itself.
hb_position_t AdvanceOf(hb_font_t*, void* face, hb_codepoint_t glyph, void*) {
  // `face` is the `this` that the constructor hands to hb_font_set_funcs. The factor 64 turns
  // whole pixels into the 26.6 units HarfBuzz works in here.
  return static_cast<SizedFace*>(face)->GlyphAt(glyph).advance * 64;
}

hb_font_funcs_t* AdvanceFuncs() {
  // One table serves every SizedFace, since the face itself travels as font data. Only the advance
  // is set, so all other queries fall through to the parent font.
  static hb_font_funcs_t* funcs = [] {
    hb_font_funcs_t* f = hb_font_funcs_create();
    hb_font_funcs_set_glyph_h_advance_func(f, AdvanceOf, nullptr, nullptr);
    hb_font_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// FreeType's BGRA (premultiplied) as the surface's 0xAARRGGBB.
std::uint32_t PixelOfBgra(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// `from` (w x h) resampled to `width` x `rows` by the share each source
// pixel has of each target pixel's area.
std::vector<std::uint32_t> Resample(const std::vector<std::uint32_t>& from, int w, int h, int width, int rows) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  // Source pixels per target pixel. With w = 10 and width = 4, sx is 2.5, so target column 1 spans
  // 2.5 to 5.0: half of source column 2 and all of columns 3 and 4.
  const double sx = static_cast<double>(w) / width;
  const double sy = static_cast<double>(h) / rows;
  for (int y = 0; y < rows; ++y) {
    const double y0 = y * sy;
    const double y1 = y0 + sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx;
      const double x1 = x0 + sx;
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      // The min with h keeps a y1 that floating point pushed just past the last row from reading
      // beyond the source.
      for (int v = static_cast<int>(y0); v < std::min(h, static_cast<int>(std::ceil(y1))); ++v) {
        const double wy = std::min(y1, v + 1.0) - std::max(y0, static_cast<double>(v));
        for (int u = static_cast<int>(x0); u < std::min(w, static_cast<int>(std::ceil(x1))); ++u) {
          const double wt = wy * (std::min(x1, u + 1.0) - std::max(x0, static_cast<double>(u)));
          const std::uint32_t p =
              from[static_cast<std::size_t>(v) * static_cast<std::size_t>(w) + static_cast<std::size_t>(u)];
          for (int c = 0; c < 4; ++c) sum[c] += wt * ((p >> (8 * c)) & 0xFF);
          area += wt;
        }
      }
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        // Dividing by the area really summed gives a true average even at the edges. The channels
        // can be averaged separately because they are premultiplied.
        const auto v = static_cast<std::uint32_t>(std::clamp(std::lround(area > 0 ? sum[c] / area : 0), 0L, 255L));
        p |= v << (8 * c);
      }
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = p;
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<SizedFace> SizedFace::Create(std::unique_ptr<FtFace> face, const FaceSize& size) {
  FT_Face f = face->get();
  double scale = 1.0;
  if (FT_IS_SCALABLE(f)) {
    // At 72 dpi a point is a pixel, so the sizes go in as 26.6 pixels: 13.5 becomes 864.
    if (FT_Set_Char_Size(f, std::lround(size.xem * 64), std::lround(size.em * 64), 72, 72) != 0) return nullptr;
  } else {
    // A face of bitmap strikes: the smallest strike at least as tall as the
    // line (or the tallest there is), scaled to the line.
    if (f->num_fixed_sizes <= 0 || size.bitmapLineHeight <= 0) return nullptr;
    int best = 0;
    for (int i = 1; i < f->num_fixed_sizes; ++i) {
      const int h = f->available_sizes[i].height;
      const int bestHeight = f->available_sizes[best].height;
      const bool tallEnough = h >= size.bitmapLineHeight;
      const bool bestTallEnough = bestHeight >= size.bitmapLineHeight;
      // With strikes of 20, 32 and 64 and a line of 24, 32 replaces 20 and 64 is passed over as
      // taller than needed. With a line of 100 none is tall enough, so the choice climbs to 64.
      if ((tallEnough && (!bestTallEnough || h < bestHeight)) || (!tallEnough && !bestTallEnough && h > bestHeight))
        best = i;
    }
    if (FT_Select_Size(f, best) != 0) return nullptr;
    const double line = f->size->metrics.height > 0 ? f->size->metrics.height / 64.0 : f->available_sizes[best].height;
    if (line <= 0) return nullptr;
    scale = size.bitmapLineHeight / line;
    // bitmapOnly() tests scale_ against exactly 1.0, the value outlines keep. The nudge is far too
    // small to change a rounded pixel size.
    if (scale == 1.0) scale = 1.0 + 1e-9;  // still a bitmap face
  }
  return std::unique_ptr<SizedFace>(new SizedFace(std::move(face), size, scale));
}

SizedFace::SizedFace(std::unique_ptr<FtFace> face, const FaceSize& size, double scale)
    : face_(std::move(face)), size_(size), scale_(scale), colour_(FT_HAS_COLOR(face_->get())) {
  // The HarfBuzz font takes its scale from the size now set on the face, and holds its own
  // reference to the face.
  hb_font_t* parent = hb_ft_font_create_referenced(face_->get());
  // Glyph extents (for marks on faces without anchors) as they are drawn: hinted.
  hb_ft_font_set_load_flags(parent, colour_ ? FT_LOAD_COLOR : FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
  hb_ = hb_font_create_sub_font(parent);
  // The sub-font keeps the parent alive, so only this function's reference is dropped.
  hb_font_destroy(parent);
  // HarfBuzz stores the bare `this`, so the object must stay at one address; copying is deleted
  // for the class.
  hb_font_set_funcs(hb_, AdvanceFuncs(), this, nullptr);
}

// The body runs before the members are destroyed, so the HarfBuzz font goes while face_ and
// glyphs_ still exist.
SizedFace::~SizedFace() { hb_font_destroy(hb_); }

// A glyph that fails to load is kept as an empty entry and not tried again. References stay valid
// as the map grows, because unordered_map does not move its elements.
const Glyph& SizedFace::GlyphAt(unsigned index) {
  auto [it, added] = glyphs_.try_emplace(index);
  if (added) {
    if (bitmapOnly()) {
      RenderBitmap(index, it->second);
    } else {
      Render(index, it->second);
    }
  }
  return it->second;
}

void SizedFace::Render(unsigned index, Glyph& g) const {
  FT_Face face = face_->get();
  const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (colour_ ? FT_LOAD_COLOR : 0);
  if (FT_Load_Glyph(face, index, flags) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (size_.oblique) FT_GlyphSlot_Oblique(slot);
  if (size_.embolden) FT_GlyphSlot_Embolden(slot);
  // Read after emboldening, which widens it, and before rendering, so that a space or a glyph that
  // fails to render still moves the pen.
  g.advance = Round26(slot->advance.x);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.buffer == nullptr) return;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.rows = static_cast<int>(bitmap.rows);
  const auto cells = static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows);
  if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    g.colour.resize(cells);
    for (int r = 0; r < g.rows; ++r) {
      // The pitch is the signed distance in bytes between rows and can exceed the row's width, so
      // rows are found by it and not by g.width.
      const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
      for (int c = 0; c < g.width; ++c)
        g.colour[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(c)] =
            PixelOfBgra(src + 4 * c);
    }
    return;
  }
  g.coverage.resize(cells);
  // Stretches the bitmap's grey levels to 0 to 255: with 16 levels, 5 becomes 5 * 255 / 15 = 85.
  // At least 2 levels keeps the divisor from being zero.
  const int levels = std::max(2, static_cast<int>(bitmap.num_grays));
  for (int r = 0; r < g.rows; ++r) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    for (int c = 0; c < g.width; ++c)
      g.coverage[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(src[c] * 255 / (levels - 1));
  }
}

void SizedFace::RenderBitmap(unsigned index, Glyph& g) const {
  FT_Face face = face_->get();
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | (colour_ ? FT_LOAD_COLOR : 0)) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  g.advance = std::max(0, static_cast<int>(std::lround(slot->advance.x / 64.0 * scale_)));
  const FT_Bitmap& bitmap = slot->bitmap;
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  if (bitmap.buffer == nullptr || w == 0 || h == 0) return;
  // Every pixel format is first brought to 32 bits, so that one Resample serves them all.
  std::vector<std::uint32_t> strike(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int r = 0; r < h; ++r) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    for (int c = 0; c < w; ++c) {
      std::uint32_t p = 0;
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_BGRA: p = PixelOfBgra(src + 4 * c); break;
        // Grey is copied into all four channels, 0x80 giving 0x80808080, so the top byte can be
        // taken as coverage after scaling.
        case FT_PIXEL_MODE_GRAY: p = static_cast<std::uint32_t>(src[c]) * 0x01010101u; break;
        // One bit per pixel, highest bit first: column 10 is in byte 1 under the mask 0x20.
        case FT_PIXEL_MODE_MONO: p = (src[c / 8] & (0x80 >> (c % 8))) != 0 ? 0xFFFFFFFFu : 0; break;
        default: return;
      }
      strike[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)] = p;
    }
  }
  // At least one pixel each way, so that a tiny glyph does not vanish and Resample does not divide
  // by zero.
  g.width = std::max(1, static_cast<int>(std::lround(w * scale_)));
  g.rows = std::max(1, static_cast<int>(std::lround(h * scale_)));
  g.left = static_cast<int>(std::lround(slot->bitmap_left * scale_));
  g.top = static_cast<int>(std::lround(slot->bitmap_top * scale_));
  std::vector<std::uint32_t> scaled = Resample(strike, w, h, g.width, g.rows);
  if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    g.colour = std::move(scaled);
    return;
  }
  // A bitmap face without colour draws in the text's colour, like an outline.
  g.coverage.resize(scaled.size());
  for (std::size_t i = 0; i < scaled.size(); ++i) g.coverage[i] = static_cast<std::uint8_t>(scaled[i] >> 24);
}

}  // namespace platform::text
