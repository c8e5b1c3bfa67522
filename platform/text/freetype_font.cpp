#include "platform/text/freetype_font.h"

#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "platform/text/fallback_faces.h"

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
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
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

// A premultiplied colour pixel (0xAARRGGBB) over `bg`.
std::uint32_t Over(std::uint32_t src, std::uint32_t bg) {
  const unsigned keep = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned s = (src >> shift) & 0xFF;
    const unsigned b = (bg >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::min(255u, s + (b * keep + 127) / 255)) << shift;
  }
  return out;
}

// The face's own line in font units, as its designer meant lines to be set.
double LineUnits(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0)
    return os2->sTypoAscender - os2->sTypoDescender;
  const VerticalUnits cell = CellUnits(face);
  return cell.ascent + cell.descent;
}

// Characters that choose no face: what is never drawn (joiners, variation
// selectors, the controls the face shows as missing).
bool ChoosesNoFace(char32_t c) {
  const auto u = static_cast<UChar32>(c);
  if (u_charType(u) == U_CONTROL_CHAR) return true;
  return c != 0xAD && u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Whether a cluster is an emoji to be drawn as a picture: one that is
// shown so by default, asks for it (U+FE0F), is a flag, a keycap, carries a
// skin tone or joins pictographs; U+FE0E asks for text.
bool WantsEmoji(std::u32string_view cluster) {
  bool emoji = false;
  bool joined = false;
  bool pictograph = false;
  for (char32_t c : cluster) {
    const auto u = static_cast<UChar32>(c);
    if (c == 0xFE0E) return false;
    if (c == 0xFE0F || c == 0x20E3 || u_hasBinaryProperty(u, UCHAR_EMOJI_PRESENTATION) ||
        u_hasBinaryProperty(u, UCHAR_REGIONAL_INDICATOR) || u_hasBinaryProperty(u, UCHAR_EMOJI_MODIFIER))
      emoji = true;
    joined = joined || c == 0x200D;
    pictograph = pictograph || u_hasBinaryProperty(u, UCHAR_EXTENDED_PICTOGRAPHIC);
  }
  return emoji || (joined && pictograph);
}

// `chars` composed (NFC): a letter and its accents as the one character a
// face may have for them. Empty when ICU cannot say.
std::u32string Composed(std::u32string_view chars) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return {};
  std::u16string in;
  for (char32_t c : chars) {
    if (c < 0x10000) {
      in.push_back(static_cast<char16_t>(c));
    } else {
      in.push_back(static_cast<char16_t>(U16_LEAD(c)));
      in.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  std::u16string out(in.size() * 3 + 4, u'\0');
  const int length =
      unorm2_normalize(nfc, in.data(), static_cast<int>(in.size()), out.data(), static_cast<int>(out.size()), &status);
  if (U_FAILURE(status)) return {};
  std::u32string composed;
  for (int i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(out.data(), i, length, c);
    composed.push_back(static_cast<char32_t>(c));
  }
  return composed;
}

}  // namespace

// The chosen face (number 0) and the fallback faces, opened as clusters
// need them, each sized to sit in the chosen face's cell.
class FreeTypeFont::Faces final : public FaceChooser {
 public:
  static constexpr std::size_t kKeptClusters = 4096;

  Faces(std::unique_ptr<SizedFace> primary, std::string family, FamilyRequest request, int weight, bool italic,
        FaceSize size)
      : request_(std::move(request)), weight_(weight), italic_(italic), size_(size) {
    faces_.push_back(std::move(primary));
    families_.push_back(std::move(family));
  }

  void SetCellHeight(int height) { cellHeight_ = height; }
  const std::string& Family(int face) const { return families_[static_cast<std::size_t>(face)]; }

  SizedFace& Face(int face) override { return *faces_[static_cast<std::size_t>(face)]; }
  bool KeepsPlatformMetrics(int face) const override { return face == 0 && !faces_[0]->bitmapOnly(); }

  int FaceFor(std::u32string_view cluster) override {
    std::u32string key(cluster);
    if (auto it = byCluster_.find(key); it != byCluster_.end()) return it->second;
    if (byCluster_.size() >= kKeptClusters) byCluster_.clear();
    const int face = Choose(cluster);
    byCluster_[key] = face;
    return face;
  }

 private:
  int Choose(std::u32string_view cluster) {
    std::u32string needed;
    for (char32_t c : cluster)
      if (!ChoosesNoFace(c)) needed.push_back(c);
    if (needed.empty()) return 0;
    if (WantsEmoji(cluster)) {
      if (const int face = OpenFaceFor(needed, true); face > 0) return face;
      if (auto file = FallbackFace(request_, weight_, italic_, needed, true)) {
        const int face = Open(*file, needed);
        if (face > 0 && faces_[static_cast<std::size_t>(face)]->colour()) return face;
      }
    }
    if (Covers(*faces_[0], needed)) return 0;
    // A letter with accents the face has as one character: HarfBuzz
    // composes them.
    if (const std::u32string composed = Composed(needed); !composed.empty() && Covers(*faces_[0], composed)) return 0;
    if (const int face = OpenFaceFor(needed, false); face > 0) return face;
    if (auto file = FallbackFace(request_, weight_, italic_, needed, false)) {
      const int face = Open(*file, needed);
      if (face > 0) return face;
    }
    return 0;  // no face has it: the chosen face's missing glyph
  }

  // A fallback face already drawing this font's text draws what it can of
  // the rest too: one face for a run of one script, and fontconfig asked
  // once for a script rather than once for each character.
  int OpenFaceFor(std::u32string_view needed, bool colour) const {
    for (std::size_t face = 1; face < faces_.size(); ++face) {
      if (faces_[face]->colour() == colour && Covers(*faces_[face], needed)) return static_cast<int>(face);
    }
    return 0;
  }

  static bool Covers(const SizedFace& face, std::u32string_view chars) {
    return std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return face.Covers(c); });
  }

  // The number of the fallback face in `file`, opened on first use; 0 when
  // it does not open or lacks `needed` after all.
  int Open(const FaceFile& file, std::u32string_view needed) {
    const std::string key = file.path + '\n' + std::to_string(file.index);
    auto [it, added] = byFile_.try_emplace(key, 0);
    if (added) it->second = Load(file);
    const int face = it->second;
    return face > 0 && Covers(*faces_[static_cast<std::size_t>(face)], needed) ? face : 0;
  }

  int Load(const FaceFile& file) {
    std::unique_ptr<FtFace> face;
    {
      // Faces are made under the lock that MatchFace makes them under: one
      // FreeType library makes one face at a time.
      FontconfigAccess serialised = LockFontconfig();
      face = FtFace::Open(file.path.c_str(), file.index);
    }
    if (!face || FT_Select_Charmap(face->get(), FT_ENCODING_UNICODE) != 0) return 0;
    FaceSize size = size_;
    size.embolden = weight_ >= 600 && file.weight < 600;
    size.oblique = italic_ && !file.slanted;
    size.bitmapLineHeight = cellHeight_;
    FT_Face f = face->get();
    if (FT_IS_SCALABLE(f)) {
      // A face whose lines are taller than the chosen face's cell is made
      // smaller, so that its letters sit in the same line.
      const double line = LineUnits(f) / (f->units_per_EM > 0 ? f->units_per_EM : 2048) * size.em;
      if (line > cellHeight_ && line > 0) {
        const double fit = cellHeight_ / line;
        size.em = std::max(1.0, size.em * fit);
        size.xem = std::max(1.0, size.xem * fit);
      }
    } else {
      size.embolden = false;
      size.oblique = false;
    }
    auto sized = SizedFace::Create(std::move(face), size);
    if (!sized) return 0;
    faces_.push_back(std::move(sized));
    families_.push_back(file.family);
    return static_cast<int>(faces_.size() - 1);
  }

  FamilyRequest request_;
  int weight_;
  bool italic_;
  FaceSize size_;
  int cellHeight_ = 0;
  std::vector<std::unique_ptr<SizedFace>> faces_;
  std::vector<std::string> families_;
  std::unordered_map<std::string, int> byFile_;
  std::unordered_map<std::u32string, int> byCluster_;
};

FreeTypeFont::FreeTypeFont(std::unique_ptr<Faces> faces)
    : faces_(std::move(faces)), tools_(std::make_unique<LayoutTools>()) {}

FreeTypeFont::~FreeTypeFont() = default;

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
  const bool embolden = choice.wantedWeight >= 600 && choice.weight < 600;
  const bool oblique = spec.italic && !choice.slanted;
  const FaceSize faceSize{em, xem, embolden, oblique, 0};
  auto primary = SizedFace::Create(std::move(choice.face), faceSize);
  if (!primary) return nullptr;
  auto faces = std::make_unique<Faces>(std::move(primary), choice.family, FamiliesFor(spec.face, spec.pitchAndFamily),
                                       choice.wantedWeight, spec.italic, faceSize);
  Faces& chooser = *faces;
  auto font = std::make_shared<FreeTypeFont>(std::move(faces));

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
    const long gap =
        hhea->Line_Gap - (static_cast<long>(cell.ascent + cell.descent) - (hhea->Ascender - hhea->Descender));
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
  m.faceName = choice.family;
  chooser.SetCellHeight(m.height);

  const auto lineThickness = [&](FT_Short units) { return std::max(1, Round26(FT_MulFix(units, size.y_scale))); };
  const auto clampLine = [&](Line line) {
    line.thickness = std::min(line.thickness, m.height);
    line.top = std::clamp(line.top, 0, m.height - line.thickness);
    return line;
  };
  {
    Line u;
    u.thickness =
        lineThickness(face->underline_thickness > 0 ? face->underline_thickness : static_cast<FT_Short>(upem / 20));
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

const Layout& FreeTypeFont::LayoutOf(std::string_view text) const {
  // Enough for every text of a dialog, so that repainting one shapes
  // nothing; and a bound on the glyphs kept, for very long texts.
  constexpr std::size_t kKeptLayouts = 64;
  constexpr std::size_t kKeptGlyphs = 1 << 16;
  for (auto it = layouts_.begin(); it != layouts_.end(); ++it) {
    if (it->first == text) {
      layouts_.splice(layouts_.begin(), layouts_, it);
      return it->second;
    }
  }
  Layout layout = tools_->LayOut(text, *faces_);
  ++layoutsMade_;
  keptGlyphs_ += layout.glyphs.size();
  layouts_.emplace_front(std::string(text), std::move(layout));
  while (layouts_.size() > 1 && (layouts_.size() > kKeptLayouts || keptGlyphs_ > kKeptGlyphs)) {
    keptGlyphs_ -= layouts_.back().second.glyphs.size();
    layouts_.pop_back();
  }
  return layouts_.front().second;
}

int FreeTypeFont::MeasureWidth(std::string_view text) const {
  std::lock_guard<std::mutex> guard(lock_);
  return LayoutOf(text).width;
}

std::vector<int> FreeTypeFont::CaretStops(std::string_view text) const {
  std::lock_guard<std::mutex> guard(lock_);
  return tools_->CaretStops(text, LayoutOf(text));
}

std::vector<FreeTypeFont::ShapedGlyph> FreeTypeFont::Shaped(std::string_view text) const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<ShapedGlyph> out;
  for (const PlacedGlyph& g : LayoutOf(text).glyphs)
    out.push_back({faces_->Family(g.face), g.index, g.x, !faces_->Face(g.face).GlyphAt(g.index).colour.empty()});
  return out;
}

std::size_t FreeTypeFont::LayoutsMade() const {
  std::lock_guard<std::mutex> guard(lock_);
  return layoutsMade_;
}

void FreeTypeFont::Draw(Surface& target, int x, int y, std::string_view text, std::uint32_t color,
                        std::optional<std::uint32_t> opaqueBackground, const Rect& clip) const {
  const Rect area = Intersect(clip, target.bounds());
  if (area.empty()) return;
  std::lock_guard<std::mutex> guard(lock_);
  const Layout& layout = LayoutOf(text);
  const int width = layout.width;
  if (opaqueBackground) target.Fill({x, y, x + width, y + metrics_.height}, *opaqueBackground, area);

  const int baseline = y + metrics_.ascent;
  Rect touched;
  for (const PlacedGlyph& placed : layout.glyphs) {
    const Glyph& g = faces_->Face(placed.face).GlyphAt(placed.index);
    const int gx = x + placed.x + g.left;
    int gy = baseline - placed.y - g.top;
    // A picture scaled to the line stays inside the cell.
    if (!g.colour.empty() && g.rows <= metrics_.height) gy = std::clamp(gy, y, y + metrics_.height - g.rows);
    const Rect box = Intersect({gx, gy, gx + g.width, gy + g.rows}, area);
    if (box.empty()) continue;
    for (int py = box.top; py < box.bottom; ++py) {
      std::uint32_t* row = target.WriteRow(py, box.left, box.right);
      const std::size_t from = static_cast<std::size_t>(py - gy) * static_cast<std::size_t>(g.width);
      if (!g.colour.empty()) {
        const std::uint32_t* src = g.colour.data() + from;
        for (int px = box.left; px < box.right; ++px) {
          const std::uint32_t p = src[px - gx];
          if ((p >> 24) == 0) continue;
          row[px] = Over(p, row[px]) & 0xFFFFFF;
        }
        continue;
      }
      const std::uint8_t* cov = g.coverage.data() + from;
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
