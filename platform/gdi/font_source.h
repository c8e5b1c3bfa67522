// Where the GDI gets its fonts: the font engine, unless a test puts a font
// of its own in its place (real faces differ from machine to machine, and a
// test of DrawText wants pixels it can predict). ResetGdi puts the engine back.
#pragma once

#include <functional>
#include <memory>

#include "platform/text/font_engine.h"

namespace platform::internal {

struct FontSource {
  std::function<std::shared_ptr<const text::Font>(const text::FontSpec&)> open;
  std::function<std::shared_ptr<const text::Font>()> system;
};

void SetFontSource(FontSource source);

}  // namespace platform::internal
