#include "platform/text/font_engine.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/unicode.h"
#include "platform/text/face_match.h"
#include "platform/text/freetype_font.h"

namespace platform::text {

namespace {

constexpr int kSystemFontCell = 16;

// Fonts are shared while someone holds them; a spec asked for again while
// one is alive gets the same glyph cache.
using CacheKey = std::tuple<std::string, int, int, int, bool, bool, bool, std::uint8_t>;

CacheKey KeyOf(const FontSpec& spec) {
  // Face names compare without regard to case, as the platform's did.
  std::string face = LowerText(spec.face);
  return {face,        spec.height,    spec.width,     spec.weight <= 0 ? 400 : spec.weight,
          spec.italic, spec.underline, spec.strikeOut, spec.pitchAndFamily};
}

struct FontCache {
  std::mutex lock;
  std::map<CacheKey, std::weak_ptr<const Font>> fonts;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

}  // namespace

std::vector<int> Font::CaretStops(std::string_view text) const {
  std::vector<int> stops(text.size() + 1);
  for (std::size_t i = 0; i <= text.size(); ++i) stops[i] = MeasureWidth(text.substr(0, i));
  return stops;
}

std::shared_ptr<const Font> OpenFont(const FontSpec& spec) {
  const CacheKey key = KeyOf(spec);
  FontCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) {
    if (auto alive = it->second.lock()) return alive;
  }
  FaceChoice choice = MatchFace(spec);
  if (!choice.face) return nullptr;
  std::shared_ptr<const Font> font = FreeTypeFont::Create(std::move(choice), spec);
  if (!font) return nullptr;
  // Drop entries whose fonts have gone, so that the map does not only grow.
  std::erase_if(cache.fonts, [](const auto& entry) { return entry.second.expired(); });
  cache.fonts[key] = font;
  return font;
}

std::shared_ptr<const Font> SystemFont() {
  static const std::shared_ptr<const Font> font = [] {
    FontSpec spec;
    spec.face = "System";
    spec.height = kSystemFontCell;
    spec.weight = 700;
    return OpenFont(spec);
  }();
  return font;
}

}  // namespace platform::text
