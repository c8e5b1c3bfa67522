// Placeholder until the font engine lands (it removes this file).
#include "platform/text/font_engine.h"

namespace platform::text {
std::shared_ptr<const Font> OpenFont(const FontSpec&) { return nullptr; }
std::shared_ptr<const Font> SystemFont() { return nullptr; }
}  // namespace platform::text
