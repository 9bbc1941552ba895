// Opening and closing the text font's FreeType face and keeping its sizes.
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace plat {

bool FontFace::Open(const std::string& file, int index) {
  Close();
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
    Close();
    return false;
  }
  face_ = face;
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
    Close();
    return false;
  }
  return true;
}

void FontFace::Close() {
  sizes_.clear();  // FT_Done_Face would free their FreeType sizes under them
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
  face_ = nullptr;
  library_ = nullptr;
}

GlyphCache* FontFace::AtSize(int size) {
  if (!face_) return nullptr;
  for (const auto& cache : sizes_) {
    if (cache->cell_height() == size) return cache->ok() ? cache.get() : nullptr;
  }
  sizes_.push_back(std::make_unique<GlyphCache>(face_, size));
  return sizes_.back()->ok() ? sizes_.back().get() : nullptr;
}

}  // namespace plat
