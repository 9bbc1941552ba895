// Sizing and rendering of one text size. Glyphs are hinted and rendered
// without anti-aliasing: the picture has 16-bit colour, and grey edges would
// clash with the colour-keyed art the texts are drawn over.
#include "font_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace plat {
namespace {

// The face's line extent in font units, from ascender to descender. For
// the Mincho faces this is exactly the em, as it was for the Windows face the
// game was laid out with: a 32-pixel line is a 32-pixel em, and a line of
// twelve full-width characters at 32 is 384 pixels wide. (Their Windows
// descent is larger, which would shrink the glyphs by a tenth.)
void LineExtent(FT_Face face, long& ascent, long& descent) {
  ascent = face->ascender;
  descent = -face->descender;
  if (ascent + descent > 0) return;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->units_per_EM;
    descent = 0;
  }
}

bool Inked(const FT_Bitmap& bitmap, int x, int y) {
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  const int row = bitmap.pitch < 0 ? static_cast<int>(bitmap.rows) - 1 - y : y;
  const unsigned char* line = bitmap.buffer + static_cast<long>(row) * pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (line[x >> 3] >> (7 - (x & 7))) & 1;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return line[x] >= 128;
  return false;
}

}  // namespace

GlyphCache::GlyphCache(FT_FaceRec_* face, int cell_height)
    : face_(face), cell_height_(cell_height) {
  if (!face_ || !FT_IS_SCALABLE(face_) || face_->units_per_EM == 0 ||
      FT_New_Size(face_, &size_) != 0) {
    size_ = nullptr;
    return;
  }
  long ascent = 0;
  long descent = 0;
  LineExtent(face_, ascent, descent);
  const long em = face_->units_per_EM;
  const long extent = ascent + descent;
  pixels_per_em_ =
      static_cast<int>(std::max(1L, (cell_height * em + extent / 2) / extent));
  if (FT_Activate_Size(size_) != 0 ||
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels_per_em_)) != 0) {
    FT_Done_Size(size_);
    size_ = nullptr;
    return;
  }
  ascender_ = static_cast<int>(
      std::min<long>(cell_height, (ascent * pixels_per_em_ + em / 2) / em));
}

GlyphCache::~GlyphCache() {
  if (size_) FT_Done_Size(size_);
}

Glyph GlyphCache::Get(char32_t code) {
  if (!ok() || code > 0xFFFF) return {};
  std::unique_ptr<uint32_t[]>& page = pages_[code / kPageSize];
  if (!page) page = std::make_unique<uint32_t[]>(kPageSize);
  uint32_t& slot = page[code % kPageSize];
  if (slot == 0) {
    glyphs_.push_back(Load(code));
    slot = static_cast<uint32_t>(glyphs_.size());
  }
  return glyphs_[slot - 1];
}

Glyph GlyphCache::Load(char32_t code) {
  Glyph glyph;
  const FT_UInt index = FT_Get_Char_Index(face_, code);
  if (index == 0 || FT_Activate_Size(size_) != 0 ||
      FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    return glyph;
  }
  const FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    return glyph;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = static_cast<int16_t>((slot->advance.x + 32) >> 6);
  glyph.left = static_cast<int16_t>(slot->bitmap_left);
  glyph.top = static_cast<int16_t>(ascender_ - slot->bitmap_top);
  glyph.width = static_cast<uint16_t>(bitmap.width);
  glyph.height = static_cast<uint16_t>(bitmap.rows);
  glyph.first_run = static_cast<uint32_t>(runs_.size());
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width;) {
      if (!Inked(bitmap, x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < glyph.width && Inked(bitmap, x, y)) ++x;
      runs_.push_back({static_cast<uint16_t>(y), static_cast<uint16_t>(start),
                       static_cast<uint16_t>(x - start)});
    }
  }
  glyph.run_count = static_cast<uint32_t>(runs_.size()) - glyph.first_run;
  return glyph;
}

}  // namespace plat
