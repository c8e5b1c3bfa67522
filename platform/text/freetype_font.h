// A font backed by FreeType faces at one size: the face a LOGFONT chose and
// the fallback faces for what it lacks, with their glyphs and the layouts of
// the latest texts kept.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/text/face_match.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_layout.h"

namespace platform::text {

class FreeTypeFont final : public Font {
 public:
  // Null when the face cannot be set to the size.
  static std::shared_ptr<const FreeTypeFont> Create(FaceChoice choice, const FontSpec& spec);
  ~FreeTypeFont() override;

  const FontMetrics& Metrics() const override { return metrics_; }
  int MeasureWidth(std::string_view text) const override;
  std::vector<int> CaretStops(std::string_view text) const override;
  void Draw(Surface& target, int x, int y, std::string_view text, std::uint32_t color,
            std::optional<std::uint32_t> opaqueBackground, const Rect& clip) const override;

  // What the layout of `text` draws, glyph by glyph left to right: what a
  // test looks at to see shaping, order and fallback at work.
  struct ShapedGlyph {
    std::string family;  // of the face drawing it
    unsigned index = 0;  // 0 is the face's missing glyph
    int x = 0;
    bool colour = false;
  };
  std::vector<ShapedGlyph> Shaped(std::string_view text) const;
  // How many texts have been laid out: each new text once, however often
  // it is measured and drawn while it is among the latest.
  std::size_t LayoutsMade() const;

  class Faces;
  explicit FreeTypeFont(std::unique_ptr<Faces> faces);

 private:
  struct Line {
    int top = 0;  // from the cell top
    int thickness = 1;
  };
  // The layout of `text`, made when it is not among the latest; under lock_.
  const Layout& LayoutOf(std::string_view text) const;

  FontMetrics metrics_;
  Line underline_;
  Line strikeOut_;
  // FreeType faces are not safe to share between threads: every use of the
  // faces, their glyphs and the layouts is under this lock.
  mutable std::mutex lock_;
  std::unique_ptr<Faces> faces_;
  std::unique_ptr<LayoutTools> tools_;
  mutable std::list<std::pair<std::string, Layout>> layouts_;  // most recent first
  mutable std::size_t keptGlyphs_ = 0;                         // in layouts_
  mutable std::size_t layoutsMade_ = 0;
};

}  // namespace platform::text
