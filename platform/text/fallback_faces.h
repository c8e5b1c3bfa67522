// The faces a font falls back on for characters its own face lacks, as
// fontconfig picks them: a CJK face for Han, an emoji face for emoji.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/face_match.h"

namespace platform::text {

struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;    // UTF-8, as fontconfig names it
  int weight = 400;      // the face's own weight (100 to 900)
  bool slanted = false;  // the face itself is italic or oblique
  bool operator==(const FaceFile&) const = default;
};

// The face that has every character of `chars` (a cluster's characters that
// must be drawn): of the requested families if one has them, else the one
// fontconfig likes best for them; an emoji face first when `emoji`.
// Nothing when no face has them all. Answers are kept for the process, so
// that fontconfig is asked once for each cluster.
std::optional<FaceFile> FallbackFace(const FamilyRequest& request, int weight, bool italic, std::u32string_view chars,
                                     bool emoji);

}  // namespace platform::text
