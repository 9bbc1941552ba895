// The text font: one FreeType face opened from a file, and a glyph cache
// for every size asked of it, kept for the whole run so that switching
// between the game's few sizes costs nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "font_glyphs.h"

struct FT_LibraryRec_;

namespace plat {

class FontFace {
 public:
  FontFace() = default;
  ~FontFace() { Close(); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Closes any face first. false when the file cannot be read as a font.
  bool Open(const std::string& file, int index);
  void Close();
  bool IsOpen() const { return face_ != nullptr; }

  // The glyphs at a cell height of `size` pixels, made on the first request;
  // nullptr when no face is open or FreeType cannot size it.
  GlyphCache* AtSize(int size);

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::vector<std::unique_ptr<GlyphCache>> sizes_;  // freed before the face
};

}  // namespace plat
