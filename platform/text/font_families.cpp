/*
 * Builds the list of font families a user can choose from and keeps it until a reload is asked
 * for. Load gathers the installed scalable families with their styles, adds legacy names that are
 * not installed but have a metric alias that is, and sorts the whole. FontFamilies runs Load when
 * the listing is marked stale, and FindFontFamily searches the result without regard to ASCII
 * case.
 */
#include "platform/text/font_families.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/base/unicode.h"
#include "platform/text/face_match.h"

namespace platform::text {

namespace {

// The platform's own face names that documents and settings carry.
constexpr const char* kLegacyNames[] = {"Arial",         "Arial Narrow", "Courier New", "Times New Roman",
                                        "MS Sans Serif", "MS Serif",     "Symbol",      "Wingdings"};

// Family names (fontconfig's, in UTF-8) compare without regard to the case of
// their ASCII letters, as fontconfig's do; other bytes stand as they are.
int CompareNames(std::string_view a, std::string_view b) {
  // The cast to unsigned char keeps bytes from 0x80 up positive, so they sort after ASCII whether
  // or not char is signed.
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c); };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = fold(a[i]);
    const int cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one name begins the other, the shorter comes first: "Arial" before "Arial Narrow".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameName(std::string_view a, std::string_view b) { return CompareNames(a, b) == 0; }

// Takes pitch from the spacing and guesses the family from the name: "DejaVu Serif" gives 0x12,
// "DejaVu Sans" 0x22. A name with both words, such as "MS Sans Serif", counts as swiss.
std::uint8_t PitchAndFamilyOf(const std::string& name, int spacing) {
  if (spacing >= FC_MONO) return kFixedPitch | kFamilyModern;
  const bool serif = name.find("Serif") != std::string::npos && name.find("Sans") == std::string::npos;
  return kVariablePitch | (serif ? kFamilyRoman : kFamilySwiss);
}

struct Listing {
  std::vector<FontFamily> families;
  bool loaded = false;
};

Listing& TheListing() {
  static Listing listing;
  return listing;
}

// Several files may give the same rounded weight and slant; just one style is kept for them.
void AddStyle(FontFamily& family, int weight, bool italic) {
  for (const FontStyle& s : family.styles)
    if (s.weight == weight && s.italic == italic) return;
  family.styles.push_back({weight, italic, StyleName(weight, italic)});
}

// Each face under its most specific family name ("DejaVu Sans Condensed"
// rather than "DejaVu Sans"), so that asking for that name and the style's
// weight and slant finds this very face again.
std::vector<FontFamily> ListInstalled(FcConfig* config) {
  std::map<std::string, FontFamily> byName;
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
  FcFontSetPtr fonts(FcFontList(config, pattern.get(), objects));
  // Freed before the result is tested, so the early return does not leak it.
  FcObjectSetDestroy(objects);
  if (!fonts) return {};
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* value = nullptr;
    std::string family;
    // Each pass overwrites family, so the last name the font lists is the one kept.
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &value) == FcResultMatch; ++n)
      family = reinterpret_cast<const char*>(value);
    if (family.empty()) continue;
    const std::string& name = family;
    // A LOGFONT face name has 32 bytes with its terminator, so 31 bytes of UTF-8 is the longest
    // that fits.
    if (name.size() >= 32) continue;  // longer than a LOGFONT holds
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(font, FC_WEIGHT, 0, &weight);
    // Rounds to the nearest hundred: 380 becomes 430, divided to 4, then 400. The clamp brings
    // 1000 down to 900.
    const int opentype = std::clamp(static_cast<int>(FcWeightToOpenTypeDouble(weight) + 50) / 100 * 100, 100, 900);
    FontFamily& entry = byName[name];
    entry.name = name;
    entry.pitchAndFamily = PitchAndFamilyOf(name, PatternInt(font, FC_SPACING, FC_PROPORTIONAL));
    AddStyle(entry, opentype, PatternInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN);
  }
  std::vector<FontFamily> out;
  for (auto& [name, family] : byName) out.push_back(std::move(family));
  return out;
}

// What fontconfig puts in the legacy name's place: the first installed
// family among the ones it binds strongly to the name (its metric aliases).
std::optional<std::string> MetricFaceFor(FcConfig* config, const char* legacy,
                                         const std::vector<FontFamily>& installed) {
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(legacy));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcValue value;
  FcValueBinding binding;
  // Starts at 1 because value 0 is the legacy name put in above.
  for (int n = 1; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, n, &value, &binding) == FcResultMatch; ++n) {
    if (binding == FcValueBindingWeak) break;
    if (value.type != FcTypeString) continue;
    const std::string name = Utf8FromText(reinterpret_cast<const char*>(value.u.s));
    // Returns the installed family's own spelling, which Load relies on when it looks the name up
    // again by exact comparison.
    for (const FontFamily& f : installed)
      if (SameName(f.name, name)) return f.name;
  }
  return std::nullopt;
}

void Load(Listing& listing) {
  listing.families.clear();
  // Held until the end of the function, over the listing and the alias lookups alike.
  FontconfigAccess fc = LockFontconfig();
  if (fc.config != nullptr) {
    std::vector<FontFamily> installed = ListInstalled(fc.config);
    std::vector<FontFamily> legacy;
    for (const char* name : kLegacyNames) {
      bool present =
          std::any_of(installed.begin(), installed.end(), [&](const FontFamily& f) { return SameName(f.name, name); });
      if (present) continue;
      if (auto face = MetricFaceFor(fc.config, name, installed)) {
        const auto& target =
            *std::find_if(installed.begin(), installed.end(), [&](const FontFamily& f) { return f.name == *face; });
        // A copy, so the legacy entry offers the target's styles and pitch under its own name,
        // with metricFace naming the family that really draws. It is collected apart from the
        // installed list, so that target stays valid and no legacy entry is taken for an installed
        // font.
        FontFamily entry = target;
        entry.name = name;
        entry.metricFace = target.name;
        legacy.push_back(std::move(entry));
      }
    }
    listing.families = std::move(installed);
    for (auto& l : legacy) listing.families.push_back(std::move(l));
  }
  for (FontFamily& f : listing.families)
    std::sort(f.styles.begin(), f.styles.end(), [](const FontStyle& a, const FontStyle& b) {
      // At equal weight upright comes before italic, since false sorts before true.
      return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
    });
  std::sort(listing.families.begin(), listing.families.end(),
            [](const FontFamily& a, const FontFamily& b) { return CompareNames(a.name, b.name) < 0; });
  // Set even when the configuration did not load: the list is then empty and stays so until
  // ReloadFontFamilies is called.
  listing.loaded = true;
}

}  // namespace

std::string StyleName(int weight, bool italic) {
  static constexpr const char* kWeights[] = {"Thin",     "ExtraLight", "Light",     "Regular", "Medium",
                                             "SemiBold", "Bold",       "ExtraBold", "Black"};
  // Rounds to one of nine steps: 400 gives 4 and "Regular", 650 gives 7 and "Bold", and 0 is
  // raised to 1, "Thin".
  const std::string base = kWeights[std::clamp((weight + 50) / 100, 1, 9) - 1];
  if (!italic) return base;
  return base == "Regular" ? "Italic" : base + " Italic";
}

const std::vector<FontFamily>& FontFamilies() {
  Listing& listing = TheListing();
  if (!listing.loaded) Load(listing);
  return listing.families;
}

// Just marks the listing stale. The next FontFamilies call clears and refills the vector, so
// pointers got from FindFontFamily before then must not be used after it.
void ReloadFontFamilies() { TheListing().loaded = false; }

const FontFamily* FindFontFamily(std::string_view name) {
  for (const FontFamily& f : FontFamilies())
    if (SameName(f.name, name)) return &f;
  return nullptr;
}

}  // namespace platform::text
