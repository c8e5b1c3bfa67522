#include "platform/text/freetype_font.h"

#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

#include "platform/base/cp1252.h"

namespace platform::text {

namespace {

// Requests beyond this em size (pixels) are held to it: a glyph bitmap grows
// with its square, and no screen shows a bigger letter.
constexpr double kMaxEm = 1024.0;
// A height of 0 asks for the platform's default: a cell of about this many pixels.
constexpr int kDefaultCellHeight = 16;

constexpr std::uint8_t kVariablePitch = 0x01;  // the metric's bit means "not fixed", as the platform had it
constexpr std::uint8_t kVector = 0x02;
constexpr std::uint8_t kTrueType = 0x04;
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilySwiss = 0x20;
constexpr std::uint8_t kFamilyModern = 0x30;
constexpr std::uint8_t kFamilyScript = 0x40;
constexpr std::uint8_t kFamilyDecorative = 0x50;

// 26.6 fixed point to whole pixels.
int Ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

struct VerticalUnits {
  int ascent = 0;
  int descent = 0;
};

// The platform measured its cell with the OS/2 "win" metrics, which is what
// makes a metric-compatible face give the same cell; hhea is the fallback.
VerticalUnits CellUnits(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {os2->usWinAscent, os2->usWinDescent};
  VerticalUnits v{face->ascender, -face->descender};
  if (v.ascent + v.descent <= 0) v = {face->units_per_EM * 4 / 5, face->units_per_EM / 5};
  return v;
}

FT_Pos UnscaledAdvance(FT_Face face, char32_t c) {
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0) return 0;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return advance;
}

// The average character width in font units. Newer OS/2 tables average over
// every glyph, which makes a face with a big repertoire look wide; the
// platform's figure was the letter-frequency average, so recompute that when
// the table is of the newer kind.
double AverageWidthUnits(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->version <= 2 && os2->xAvgCharWidth > 0)
    return os2->xAvgCharWidth;
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  double sum = 0;
  bool complete = true;
  for (int i = 0; i < 27 && complete; ++i) {
    FT_Pos a = UnscaledAdvance(face, i < 26 ? static_cast<char32_t>('a' + i) : U' ');
    complete = a > 0;
    sum += static_cast<double>(kWeights[i]) * static_cast<double>(a);
  }
  if (complete) return sum / 1000.0;
  if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
  FT_Pos x = UnscaledAdvance(face, U'x');
  return x > 0 ? static_cast<double>(x) : face->units_per_EM / 2.0;
}

std::uint8_t PitchAndFamilyOf(FT_Face face) {
  std::uint8_t bits = kVector | kTrueType;
  if (FT_IS_FIXED_WIDTH(face)) return bits | kFamilyModern;
  bits |= kVariablePitch;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 == nullptr || os2->version == 0xFFFF) return bits | kFamilySwiss;
  const int kind = os2->panose[0];
  const int serif = os2->panose[1];
  if (kind == 3) return bits | kFamilyScript;
  if (kind == 4 || kind == 5) return bits | kFamilyDecorative;
  if (kind == 2 && serif >= 2 && serif <= 10) return bits | kFamilyRoman;
  return bits | kFamilySwiss;
}

std::uint32_t Blend(std::uint32_t fg, std::uint32_t bg, unsigned alpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned f = (fg >> shift) & 0xFF;
    const unsigned b = (bg >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((f * alpha + b * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

FreeTypeFont::FreeTypeFont(std::unique_ptr<FtFace> face, bool embolden, bool oblique)
    : face_(std::move(face)), embolden_(embolden), oblique_(oblique) {}

std::shared_ptr<const FreeTypeFont> FreeTypeFont::Create(FaceChoice choice, const FontSpec& spec) {
  FT_Face face = choice.face->get();
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  const VerticalUnits cell = CellUnits(face);
  const double cellUnits = cell.ascent + cell.descent;

  double em = 0;
  if (spec.height < 0) {
    em = -static_cast<double>(spec.height);
  } else {
    const int wanted = spec.height > 0 ? spec.height : kDefaultCellHeight;
    em = wanted * upem / cellUnits;
  }
  em = std::clamp(em, 1.0, kMaxEm);
  const double avgUnits = AverageWidthUnits(face);
  double xem = em;
  if (spec.width > 0) xem = std::clamp(spec.width * upem / avgUnits, 1.0, kMaxEm);
  if (FT_Set_Char_Size(face, std::lround(xem * 64), std::lround(em * 64), 72, 72) != 0) return nullptr;

  const bool embolden = choice.wantedWeight >= 600 && choice.weight < 600;
  const bool oblique = spec.italic && !choice.slanted;
  auto font = std::make_shared<FreeTypeFont>(std::move(choice.face), embolden, oblique);

  // The sizes FreeType actually uses: a TrueType face may round to whole ppem.
  const FT_Size_Metrics& size = face->size->metrics;
  FontMetrics& m = font->metrics_;
  m.ascent = std::max(1, Ceil26(FT_MulFix(cell.ascent, size.y_scale)));
  m.height = std::max(m.ascent + 1, Ceil26(FT_MulFix(cell.ascent + cell.descent, size.y_scale)));
  if (spec.height > 0 && spec.height <= kMaxEm) m.height = std::max(m.ascent + 1, static_cast<int>(spec.height));
  m.descent = m.height - m.ascent;
  m.internalLeading = std::max(0, m.height - static_cast<int>(size.y_ppem));

  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea != nullptr) {
    const long gap = hhea->Line_Gap - (static_cast<long>(cell.ascent + cell.descent) - (hhea->Ascender - hhea->Descender));
    m.externalLeading = std::max(0, Round26(FT_MulFix(std::max(0L, gap), size.y_scale)));
  }

  // Synthetic bold widens every advance by the stroke FreeType adds.
  const int boldExtra = embolden ? Round26(FT_MulFix(face->units_per_EM, size.y_scale) / 24) : 0;
  const double xScale = static_cast<double>(size.x_scale) / 65536.0 / 64.0;
  m.aveCharWidth = std::max(1, static_cast<int>(std::lround(avgUnits * xScale)) + boldExtra);
  m.maxCharWidth = std::max(m.aveCharWidth, Round26(FT_MulFix(face->max_advance_width, size.x_scale)) + boldExtra);
  m.weight = embolden ? choice.wantedWeight : choice.weight;
  m.italic = spec.italic;
  m.underlined = spec.underline;
  m.struckOut = spec.strikeOut;
  m.pitchAndFamily = PitchAndFamilyOf(face);
  m.faceName = Cp1252FromUtf8(choice.family);

  const auto lineThickness = [&](FT_Short units) { return std::max(1, Round26(FT_MulFix(units, size.y_scale))); };
  const auto clampLine = [&](Line line) {
    line.thickness = std::min(line.thickness, m.height);
    line.top = std::clamp(line.top, 0, m.height - line.thickness);
    return line;
  };
  {
    Line u;
    u.thickness = lineThickness(face->underline_thickness > 0 ? face->underline_thickness
                                                              : static_cast<FT_Short>(upem / 20));
    // The face gives the centre of the stroke, below the baseline.
    const FT_Pos centre = -FT_MulFix(face->underline_position, size.y_scale);
    u.top = m.ascent + Round26(centre - u.thickness * 32);
    font->underline_ = clampLine(u);
  }
  {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    Line s;
    FT_Short position = static_cast<FT_Short>(upem * 0.26);
    FT_Short thickness = face->underline_thickness > 0 ? face->underline_thickness : static_cast<FT_Short>(upem / 20);
    if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      position = os2->yStrikeoutPosition;
      thickness = os2->yStrikeoutSize;
    }
    s.thickness = lineThickness(thickness);
    // The face gives the top of the stroke, above the baseline.
    s.top = m.ascent - Round26(FT_MulFix(position, size.y_scale));
    font->strikeOut_ = clampLine(s);
  }
  return font;
}

const Glyph& FreeTypeFont::GlyphFor(std::uint8_t byte) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto& slotGlyph = glyphs_[byte];
  if (slotGlyph) return *slotGlyph;
  slotGlyph = std::make_unique<Glyph>();
  Glyph& g = *slotGlyph;

  FT_Face face = face_->get();
  const FT_UInt index = FT_Get_Char_Index(face, UnicodeFromCp1252(byte));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (oblique_) FT_GlyphSlot_Oblique(slot);
  if (embolden_) FT_GlyphSlot_Embolden(slot);
  g.advance = Round26(slot->advance.x);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.rows = static_cast<int>(bitmap.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
  const int levels = std::max(2, static_cast<int>(bitmap.num_grays));
  for (int r = 0; r < g.rows; ++r) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    for (int c = 0; c < g.width; ++c)
      g.coverage[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(src[c] * 255 / (levels - 1));
  }
  return g;
}

int FreeTypeFont::MeasureWidth(std::string_view text) const {
  int width = 0;
  for (char ch : text) width += GlyphFor(static_cast<std::uint8_t>(ch)).advance;
  return width;
}

void FreeTypeFont::Draw(Surface& target, int x, int y, std::string_view text, std::uint32_t color,
                        std::optional<std::uint32_t> opaqueBackground, const Rect& clip) const {
  const Rect area = Intersect(clip, target.bounds());
  if (area.empty()) return;
  const int width = MeasureWidth(text);
  if (opaqueBackground) target.Fill({x, y, x + width, y + metrics_.height}, *opaqueBackground, area);

  const int baseline = y + metrics_.ascent;
  int pen = x;
  Rect touched;
  for (char ch : text) {
    const Glyph& g = GlyphFor(static_cast<std::uint8_t>(ch));
    const int gx = pen + g.left;
    const int gy = baseline - g.top;
    pen += g.advance;
    const Rect box = Intersect({gx, gy, gx + g.width, gy + g.rows}, area);
    if (box.empty()) continue;
    for (int py = box.top; py < box.bottom; ++py) {
      std::uint32_t* row = target.row(py);
      const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(py - gy) * static_cast<std::size_t>(g.width);
      for (int px = box.left; px < box.right; ++px) {
        const unsigned a = cov[px - gx];
        if (a == 0) continue;
        row[px] = a == 255 ? color : Blend(color, row[px], a);
      }
    }
    touched = Union(touched, box);
  }
  target.MarkDirty(touched);

  const auto drawLine = [&](const Line& line) {
    target.Fill({x, y + line.top, x + width, y + line.top + line.thickness}, color, area);
  };
  if (metrics_.underlined) drawLine(underline_);
  if (metrics_.struckOut) drawLine(strikeOut_);
}

}  // namespace platform::text
