// A font backed by one FreeType face at one size, with its glyphs cached.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/text/face_match.h"
#include "platform/text/font_engine.h"

namespace platform::text {

// One rendered glyph: its coverage and where it sits against the pen.
struct Glyph {
  int advance = 0;  // whole pixels
  int left = 0;     // from the pen to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows, 0 to 255
};

class FreeTypeFont final : public Font {
 public:
  // Null when the face cannot be set to the size.
  static std::shared_ptr<const FreeTypeFont> Create(FaceChoice choice, const FontSpec& spec);

  const FontMetrics& Metrics() const override { return metrics_; }
  int MeasureWidth(std::string_view text) const override;
  void Draw(Surface& target, int x, int y, std::string_view text, std::uint32_t color,
            std::optional<std::uint32_t> opaqueBackground, const Rect& clip) const override;

  // The glyph for a character, rendered on first use.
  const Glyph& GlyphFor(char32_t c) const;

  FreeTypeFont(std::unique_ptr<FtFace> face, bool embolden, bool oblique);

 private:
  struct Line {
    int top = 0;  // from the cell top
    int thickness = 1;
  };

  std::unique_ptr<FtFace> face_;
  bool embolden_;
  bool oblique_;
  FontMetrics metrics_;
  Line underline_;
  Line strikeOut_;
  mutable std::mutex lock_;  // FreeType faces are not safe to share between threads
  mutable std::array<std::unique_ptr<Glyph>, 256> glyphs_;  // U+0000 to U+00FF
  mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> otherGlyphs_;
};

}  // namespace platform::text
