/*
 * Starts FreeType once, on first use, and opens font files as faces that share that library.
 */
#include "platform/text/freetype.h"

namespace platform::text {

FtLibrary::FtLibrary() {
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FtLibrary::~FtLibrary() {
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

std::shared_ptr<FtLibrary> FtLibrary::Shared() {
  // A failed start is kept as null too: it is not retried, and Open then returns null for any
  // file.
  static const std::shared_ptr<FtLibrary> shared = [] {
    auto library = std::make_shared<FtLibrary>();
    return library->get() != nullptr ? library : nullptr;
  }();
  return shared;
}

std::unique_ptr<FtFace> FtFace::Open(const char* path, int index) {
  auto library = FtLibrary::Shared();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library->get(), path, index, &face) != 0) return nullptr;
  // FtFace's destructor frees the face before its share of the library goes.
  return std::make_unique<FtFace>(std::move(library), face);
}

}  // namespace platform::text
