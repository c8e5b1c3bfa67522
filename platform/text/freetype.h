// Owning wrappers for the FreeType and fontconfig objects of the font engine.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace platform::text {

// The one FreeType library of the process. Every face keeps it alive, so that
// no face outlives it whatever order static objects go in.
class FtLibrary {
 public:
  FtLibrary();
  ~FtLibrary();
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
  FT_Library get() const { return library_; }

  static std::shared_ptr<FtLibrary> Shared();  // null when FreeType does not start

 private:
  FT_Library library_ = nullptr;
};

class FtFace {
 public:
  FtFace(std::shared_ptr<FtLibrary> library, FT_Face face) : library_(std::move(library)), face_(face) {}
  ~FtFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
  }
  FtFace(const FtFace&) = delete;
  FtFace& operator=(const FtFace&) = delete;
  FT_Face get() const { return face_; }
  FT_Face operator->() const { return face_; }

  // Null when the file does not load as a face.
  static std::unique_ptr<FtFace> Open(const char* path, int index);

 private:
  std::shared_ptr<FtLibrary> library_;
  FT_Face face_;
};

struct FcPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

struct FcFontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetFree>;

struct FcConfigFree {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigFree>;

}  // namespace platform::text
