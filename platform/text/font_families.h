// The installed scalable font families as fontconfig lists them, each with
// its styles, and the platform's legacy face names that fontconfig maps to
// an installed face with the same metrics ("Arial" to Liberation Sans, for
// instance), listed under the legacy name with that face's styles. Names
// are in UTF-8 like every text of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct FontStyle {
  int weight = 400;  // 100 to 900
  bool italic = false;
  std::string name;  // "Regular", "Italic", "Bold", "Bold Italic", "Light", ...
};

struct FontFamily {
  std::string name;
  std::vector<FontStyle> styles;    // by weight, upright before italic
  std::uint8_t pitchAndFamily = 0;  // LOGFONT's: pitch in bits 0-1, family in bits 4-7
  std::string metricFace;           // for a legacy name: the installed family it stands for
};

// The families sorted by name without regard to case. Read from fontconfig
// on first use; fonts installed later are seen after ReloadFontFamilies.
const std::vector<FontFamily>& FontFamilies();
void ReloadFontFamilies();
// The family of that name (any case), or null.
const FontFamily* FindFontFamily(std::string_view name);

// "Bold Italic" and the like, from a weight and a slant.
std::string StyleName(int weight, bool italic);

}  // namespace platform::text
