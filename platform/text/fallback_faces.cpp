/*
 * Finds a font file that covers a whole cluster of characters and remembers the answer.
 * FallbackFace takes the fontconfig lock, looks the request up by a text key and calls Ask when
 * the key is new. Ask lets fontconfig sort the installed fonts and returns the first that has all
 * the characters and can be drawn at the wanted size. The lock also guards the map of answers.
 */
#include "platform/text/fallback_faces.h"

#include <map>

namespace platform::text {

namespace {

// Enough for every cluster of many texts; past it the answers start over.
constexpr std::size_t kKeptAnswers = 4096;

struct FcCharSetFree {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

// For "Arial" and "sans-serif" at 400, upright, no emoji and U+4E2D the key is "Arial",
// "sans-serif", each ended by a line break, then "400rt20013,". Whatever Ask comes to depend on
// must go in here too, or different requests would share an answer.
std::string KeyOf(const FamilyRequest& request, int weight, bool italic, std::u32string_view chars, bool emoji) {
  std::string key;
  for (const auto& family : request.families) key += family + '\n';
  key += std::to_string(weight) + (italic ? "i" : "r") + (emoji ? "e" : "t");
  for (char32_t c : chars) key += std::to_string(static_cast<std::uint32_t>(c)) + ',';
  return key;
}

std::optional<FaceFile> Ask(FcConfig* config, const FamilyRequest& request, int weight, bool italic,
                            std::u32string_view chars, bool emoji) {
  FcPatternPtr pattern(FcPatternCreate());
  std::unique_ptr<FcCharSet, FcCharSetFree> wanted(FcCharSetCreate());
  if (!pattern || !wanted) return std::nullopt;
  for (char32_t c : chars) FcCharSetAddChar(wanted.get(), c);
  // Added before the requested families, so that it ranks ahead of them.
  if (emoji) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
  for (const auto& family : request.families)
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (emoji) FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  // FcFalse keeps the list untrimmed. Trimming drops a font that adds no characters to those
  // before it: with one font for x, one for y and a third for both, the third would go, though it
  // alone covers the cluster.
  FcFontSetPtr fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || has == nullptr) continue;
    if (FcCharSetIsSubset(wanted.get(), has) == FcFalse) continue;
    FcBool scalable = FcFalse;
    FcBool colour = FcFalse;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    FcPatternGetBool(font, FC_COLOR, 0, &colour);
    if (!scalable && !colour) continue;  // a bitmap face of one size only looks right in colour, scaled
    FaceFile face;
    face.path = PatternString(font, FC_FILE);
    if (face.path.empty()) continue;
    face.index = PatternInt(font, FC_INDEX, 0);
    face.family = PatternString(font, FC_FAMILY);
    double fcWeight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(font, FC_WEIGHT, 0, &fcWeight);
    face.weight = static_cast<int>(FcWeightToOpenTypeDouble(fcWeight));
    face.slanted = PatternInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return face;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FaceFile> FallbackFace(const FamilyRequest& request, int weight, bool italic, std::u32string_view chars,
                                     bool emoji) {
  static std::map<std::string, std::optional<FaceFile>> answers;  // under fontconfig's lock
  FontconfigAccess fc = LockFontconfig();
  // An empty set is a subset of every font's characters, so without this test the first usable
  // font would be the answer.
  if (fc.config == nullptr || chars.empty()) return std::nullopt;
  const std::string key = KeyOf(request, weight, italic, chars, emoji);
  // A stored nullopt counts as an answer as well, so a cluster no font covers is not searched for
  // again while the entry lasts.
  if (auto it = answers.find(key); it != answers.end()) return it->second;
  if (answers.size() >= kKeptAnswers) answers.clear();
  return answers[key] = Ask(fc.config, request, weight, italic, chars, emoji);
}

}  // namespace platform::text
