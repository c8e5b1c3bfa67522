// Any bytes as a line of text: laid out (bidi, clusters, fallback faces,
// shaping) and drawn without fault, its ink inside the surface it is drawn
// on, and measured the same however often it is asked.
#include <cstdint>
#include <string_view>

#include "platform/text/font_engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the style, the rest is the text.
  platform::text::FontSpec spec;
  spec.face = (data[0] & 1) != 0 ? "Times New Roman" : "Arial";
  spec.height = (data[0] & 2) != 0 ? -9 : -23;
  spec.weight = (data[0] & 4) != 0 ? 700 : 400;
  spec.italic = (data[0] & 8) != 0;
  spec.underline = (data[0] & 16) != 0;
  static auto keep = platform::text::OpenFont(spec);  // one font stays open, its caches with it
  auto font = platform::text::OpenFont(spec);
  if (font == nullptr) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int width = font->MeasureWidth(text);
  Check(width >= 0);
  platform::Surface surface(64, 32, 0x123456);
  font->Draw(surface, -5, 3, text, 0xFFFFFF, std::nullopt, surface.bounds());
  font->Draw(surface, 20, -4, text, 0x00FF00, 0x000080u, platform::Rect{2, 2, 50, 30});
  Check(font->MeasureWidth(text) == width);
  return 0;
}
