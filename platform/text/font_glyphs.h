// The glyphs of one face at one text size: the FreeType size object, the
// line metrics and a cache of monochrome glyph pictures filled on first use,
// so that a line drawn again allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// FreeType's handles, named here so that users of the cache need not see
// FreeType's headers.
struct FT_FaceRec_;
struct FT_SizeRec_;

namespace plat {

// A horizontal stretch of inked pixels, in the glyph's own coordinates.
struct InkRun {
  uint16_t y = 0;
  uint16_t x = 0;
  uint16_t length = 0;
};

struct Glyph {
  int16_t left = 0;  // first column, from the pen position
  int16_t top = 0;   // first row, from the top of the line's cell
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t advance = 0;  // pixels to the next pen position
  uint32_t first_run = 0;  // its ink in the cache's store of runs
  uint32_t run_count = 0;
};

class GlyphCache {
 public:
  // `cell_height`: the line's height in pixels, as the game's sizes mean it.
  GlyphCache(FT_FaceRec_* face, int cell_height);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool ok() const { return size_ != nullptr; }
  int cell_height() const { return cell_height_; }
  int pixels_per_em() const { return pixels_per_em_; }
  int ascender() const { return ascender_; }  // baseline, from the cell's top

  // The glyph of a Unicode character, rendered on first use. A character the
  // face lacks is an empty glyph without advance.
  Glyph Get(char32_t code);
  // The glyph's ink as runs, row by row: a line is drawn as a few fills
  // rather than a test per pixel. Valid until the next Get.
  const InkRun* Runs(const Glyph& glyph) const { return runs_.data() + glyph.first_run; }

 private:
  static constexpr int kPageSize = 256;

  Glyph Load(char32_t code);

  FT_FaceRec_* face_;
  FT_SizeRec_* size_ = nullptr;
  int cell_height_;
  int pixels_per_em_ = 0;
  int ascender_ = 0;
  // Index + 1 into glyphs_ by code point, one page of 256 made per use.
  std::array<std::unique_ptr<uint32_t[]>, 0x10000 / kPageSize> pages_;
  std::vector<Glyph> glyphs_;
  std::vector<InkRun> runs_;
};

}  // namespace plat
