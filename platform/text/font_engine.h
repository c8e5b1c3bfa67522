// Fonts for the drawing layer: matching a requested face through fontconfig,
// laying text out (shaped, in visual order, with fallback faces for what the
// face lacks) and rendering it with FreeType. Knows nothing of DCs or
// handles; the GDI side wraps it.
//
// Text is one line of UTF-8; a byte that does not decode as UTF-8 is read as
// its Windows-1252 character. Within Windows-1252 a Latin face draws as the
// 8-bit platform did: each character its own glyph at its whole-pixel
// advance, no kerning, no ligatures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/surface.h"

namespace platform::text {

struct FontSpec {
  std::string face;  // the face name as a LOGFONT gives it (UTF-8); legacy names are mapped
  int height = 0;    // LOGFONT rules: < 0 character height, > 0 cell height, 0 a default size
  int width = 0;     // average character width, 0 for the face's own proportions
  int weight = 400;  // 100 to 900; 0 means normal
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t pitchAndFamily = 0;
};

struct FontMetrics {
  int height = 0;  // cell height: ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // the family actually used, in UTF-8 like every text of the program
};

class Font {
 public:
  virtual ~Font() = default;
  virtual const FontMetrics& Metrics() const = 0;
  // Advance width in pixels of `text` drawn as one line: the same layout
  // Draw draws, made once while the text is among the font's latest.
  virtual int MeasureWidth(std::string_view text) const = 0;
  // The x of the caret before each byte of `text` laid out as one line
  // (text.size() + 1 values, the last the caret after the text): the
  // leading edge of the character the byte is in, so that in a
  // right-to-left run the caret before a character stands at its right.
  // Left to right, it is the width of the text before the byte.
  virtual std::vector<int> CaretStops(std::string_view text) const;
  // Draws `text` as one line with the top-left of its cell at (x, y): glyphs
  // in `color` (a pixel, 0x00RRGGBB), antialiased against `opaqueBackground`
  // painted behind the whole cell when given, otherwise against the pixels
  // already there. Underline and strike-out are drawn when the font has them.
  // Clipped to `clip` and to the surface.
  virtual void Draw(Surface& target, int x, int y, std::string_view text, std::uint32_t color,
                    std::optional<std::uint32_t> opaqueBackground, const Rect& clip) const = 0;
};

// The best face for `spec`, bold or italic made up when the family lacks
// them; null only when no face at all is available. Fonts are shared: the
// same spec while a font for it is alive gives that font.
std::shared_ptr<const Font> OpenFont(const FontSpec& spec);
// The font a new device context starts with (the system font).
std::shared_ptr<const Font> SystemFont();
// Begins loading fontconfig's configuration and font list on a thread of its
// own, so that the first font finds them ready, or sooner than it would load
// them itself. The start-up code calls it first thing; a second call does
// nothing.
void PreloadFontConfiguration();

}  // namespace platform::text
