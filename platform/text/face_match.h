// Choosing a face file for a requested face name, weight and slant.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/font_engine.h"
#include "platform/text/freetype.h"

namespace platform::text {

struct FaceChoice {
  std::unique_ptr<FtFace> face;
  std::string family;      // UTF-8, as fontconfig names it
  int weight = 400;        // the weight the face itself has (100 to 900)
  bool slanted = false;    // the face itself is italic or oblique
  int wantedWeight = 400;  // after the legacy names have had their say
};

// LOGFONT's pitch (bits 0-1) and family (bits 4-7), as the layer's callers
// hand them over.
inline constexpr std::uint8_t kFixedPitch = 0x01;
inline constexpr std::uint8_t kVariablePitch = 0x02;
inline constexpr std::uint8_t kFamilyMask = 0xF0;
inline constexpr std::uint8_t kFamilyRoman = 0x10;
inline constexpr std::uint8_t kFamilySwiss = 0x20;
inline constexpr std::uint8_t kFamilyModern = 0x30;
inline constexpr std::uint8_t kFamilyScript = 0x40;

// Legacy face names of the platform and what we ask fontconfig for instead;
// the list ends with a generic family so that some face always comes back.
struct FamilyRequest {
  std::vector<std::string> families;  // UTF-8
  bool bold = false;                  // the name stands for a bold face
};
FamilyRequest FamiliesFor(const std::string& face, std::uint8_t pitchAndFamily);

// fontconfig's configuration (null when it did not load), held under the
// lock that every use of it takes.
struct FontconfigAccess {
  std::unique_lock<std::mutex> lock;
  FcConfig* config = nullptr;
};
FontconfigAccess LockFontconfig();

std::string PatternString(FcPattern* p, const char* object);
int PatternInt(FcPattern* p, const char* object, int fallback);

// The best loadable scalable face for `spec`; no face when there is none.
FaceChoice MatchFace(const FontSpec& spec);

}  // namespace platform::text
