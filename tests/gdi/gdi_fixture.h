// Shared by the GDI suites: a clean layer per test, a predictable font in
// place of the real faces, and helpers to look at a bitmap's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/testing/testing.h"

namespace gdi_test {

// Every character is a 6 x 10 cell; anything but a space is a solid block
// from (1, 1) to (5, 8) of its cell, so a test can tell ink from paper.
class BlockFont : public platform::text::Font {
 public:
  static constexpr int kAdvance = 6;

  explicit BlockFont(int height, std::string face = "Block") {
    metrics_.height = height;
    metrics_.ascent = height - 2;
    metrics_.descent = 2;
    metrics_.aveCharWidth = kAdvance;
    metrics_.maxCharWidth = kAdvance;
    metrics_.faceName = std::move(face);
  }
  const platform::text::FontMetrics& Metrics() const override { return metrics_; }
  int MeasureWidth(std::string_view text) const override { return kAdvance * static_cast<int>(text.size()); }
  void Draw(platform::Surface& target, int x, int y, std::string_view text, std::uint32_t color,
            std::optional<std::uint32_t> opaqueBackground, const platform::Rect& clip) const override {
    if (opaqueBackground) target.Fill({x, y, x + MeasureWidth(text), y + metrics_.height}, *opaqueBackground, clip);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ') continue;
      int left = x + kAdvance * static_cast<int>(i);
      target.Fill({left + 1, y + 1, left + 5, y + metrics_.ascent}, color, clip);
    }
  }

 private:
  platform::text::FontMetrics metrics_;
};

class GdiTest : public ::testing::Test {
 protected:
  static constexpr int kSystemHeight = 16;

  void SetUp() override {
    platform::testing::ResetLayer();
    platform::internal::SetFontSource({
        [this](const platform::text::FontSpec& spec) {
          ++opens[spec.face + "/" + std::to_string(spec.height)];
          // Heights as a LOGFONT gives them; 0 asks for a default.
          int h = spec.height == 0 ? 12 : (spec.height < 0 ? -spec.height : spec.height);
          return std::make_shared<BlockFont>(h, spec.face);
        },
        [] { return std::make_shared<BlockFont>(kSystemHeight, "System"); },
    });
  }
  void TearDown() override { platform::testing::ResetLayer(); }

  // A memory DC with a fresh width x height bitmap selected; the bitmap
  // starts black.
  HDC MemoryDc(int width, int height, HBITMAP* bitmap = nullptr) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, width, height);
    SelectObject(dc, bm);
    if (bitmap != nullptr) *bitmap = bm;
    return dc;
  }

  static platform::Surface& Pixels(HBITMAP bitmap) { return *platform::internal::SurfaceOfBitmap(bitmap); }

  static LOGFONT Font(const char* face, int height) {
    LOGFONT lf;
    lf.lfHeight = static_cast<std::int16_t>(height);
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return lf;
  }

  std::map<std::string, int> opens;
};

// The rows of a surface as text, one character a pixel: '.' black, '#'
// white, 'r' red, otherwise '?'. Makes a failing picture readable.
inline std::string Picture(const platform::Surface& s) {
  std::string out;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      switch (s.pixel(x, y)) {
        case 0x000000: out += '.'; break;
        case 0xFFFFFF: out += '#'; break;
        case 0xFF0000: out += 'r'; break;
        default: out += '?'; break;
      }
    }
    out += '\n';
  }
  return out;
}

// The bounding box of the pixels in `pixel` (red unless told).
inline platform::Rect InkBox(const platform::Surface& s, std::uint32_t pixel = 0xFF0000) {
  platform::Rect box;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) == pixel) box = platform::Union(box, {x, y, x + 1, y + 1});
  return box;
}

}  // namespace gdi_test
