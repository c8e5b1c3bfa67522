// One face at one size, as a font draws with it: the face a LOGFONT chose,
// or a fallback face for characters that one lacks. Renders and keeps its
// glyphs by glyph index, and gives HarfBuzz the advances it draws with.
#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/freetype.h"

namespace platform::text {

// One rendered glyph: its coverage (or colour) and where it sits against the pen.
struct Glyph {
  int advance = 0;  // whole pixels
  int left = 0;     // from the pen to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows, 0 to 255; empty for a colour glyph
  std::vector<std::uint32_t> colour;   // width * rows, premultiplied 0xAARRGGBB; empty unless colour
};

// How a face is set up: its size in pixels (em, and horizontally) and the
// styles made up for it.
struct FaceSize {
  double em = 0;
  double xem = 0;
  bool embolden = false;
  bool oblique = false;
  // For a face that has only bitmaps (colour emoji): the height its glyphs
  // are scaled to, the line's.
  int bitmapLineHeight = 0;
};

class SizedFace {
 public:
  // Null when the face cannot be set to the size.
  static std::unique_ptr<SizedFace> Create(std::unique_ptr<FtFace> face, const FaceSize& size);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  FT_Face ft() const { return face_->get(); }
  hb_font_t* hb() const { return hb_; }
  bool colour() const { return colour_; }
  bool bitmapOnly() const { return scale_ != 1.0; }
  bool Covers(char32_t c) const { return FT_Get_Char_Index(face_->get(), c) != 0; }

  // Rendered on first use; the caller serialises every use of the face.
  const Glyph& GlyphAt(unsigned index);

 private:
  SizedFace(std::unique_ptr<FtFace> face, const FaceSize& size, double scale);
  void Render(unsigned index, Glyph& g) const;
  void RenderBitmap(unsigned index, Glyph& g) const;

  std::unique_ptr<FtFace> face_;
  FaceSize size_;
  double scale_;  // output pixels per pixel of the face's strike; 1 for outlines
  bool colour_;
  hb_font_t* hb_ = nullptr;
  std::unordered_map<unsigned, Glyph> glyphs_;
};

}  // namespace platform::text
