// The default font's operations: its face and size, drawing one line of
// Shift-JIS text into the draw target and measuring it. Without any usable
// font, text draws nothing and measures 0.
#include <algorithm>

#include "font_face.h"
#include "font_select.h"
#include "platform.h"
#include "sjis_decode.h"
#include "surface.h"

namespace {

constexpr int kDefaultTextSize = 16;  // until the game sets one
constexpr int kLargestTextSize = 512;
constexpr int kUnbounded = 1 << 30;  // "up to the NUL"

struct TextState {
  bool face_chosen = false;
  plat::FontChoice choice;
  plat::FontFace font;
  int size = kDefaultTextSize;
  plat::GlyphCache* glyphs = nullptr;  // of `size`, looked up on first need
};

TextState& State() {
  static TextState state;
  return state;
}

void ChooseFace(const std::string& face) {
  TextState& s = State();
  s.face_chosen = true;
  s.glyphs = nullptr;
  s.choice = {};
  plat::FontChoice choice;
  if (plat::FindJapaneseFont(face, choice) && s.font.Open(choice.file, choice.index)) {
    s.choice = choice;
  } else {
    s.font.Close();
  }
}

// The current size's glyphs; the substitute face if the game has not set one.
plat::GlyphCache* CurrentGlyphs() {
  TextState& s = State();
  if (!s.face_chosen) {
    plat::InitSjisTables();
    ChooseFace("");
  }
  if (!s.glyphs) s.glyphs = s.font.AtSize(s.size);
  return s.glyphs;
}

void DrawGlyph(plat::Surface& target, const plat::GlyphCache& glyphs,
               const plat::Glyph& glyph, long long pen_x, long long cell_top,
               long long row_begin, long long row_end, uint16_t colour) {
  const plat::InkRun* runs = glyphs.Runs(glyph);
  const long long left = pen_x + glyph.left;
  const long long top = cell_top + glyph.top;
  for (uint32_t k = 0; k < glyph.run_count; ++k) {
    const plat::InkRun& run = runs[k];
    const long long y = top + run.y;
    if (y < row_begin || y >= row_end) continue;
    const long long x1 = std::max(0LL, left + run.x);
    const long long x2 = std::min<long long>(target.width, left + run.x + run.length);
    if (x1 >= x2) continue;
    uint16_t* row = target.Row(static_cast<int>(y));
    std::fill(row + x1, row + x2, colour);
  }
}

}  // namespace

namespace plat {
const FontChoice& ChosenTextFont() { return State().choice; }
}  // namespace plat

int SetTextFace(const char* face, int /*charset: the text is always CP932*/) {
  plat::InitSjisTables();
  ChooseFace(face ? plat::SjisToUtf8(face) : std::string());
  return State().font.IsOpen() ? 0 : -1;
}

int SetTextSize(int size) {
  if (size < 1 || size > kLargestTextSize) return -1;
  TextState& s = State();
  if (size != s.size) {
    s.size = size;
    s.glyphs = nullptr;
  }
  return 0;
}

int DrawTextAt(int x, int y, const char* text, unsigned int colour,
               unsigned int /*edge_colour: the default font has no edge*/) {
  plat::GlyphCache* glyphs = CurrentGlyphs();
  if (!text || !glyphs) return -1;
  plat::Surface& target = plat::DrawTarget();
  if (target.width <= 0 || target.height <= 0 ||
      target.pixels.size() < static_cast<size_t>(target.width) * target.height) {
    return -1;
  }
  // The glyphs are kept to the line's cell, as a cell-sized glyph picture
  // would keep them.
  const long long row_begin = std::max(0LL, static_cast<long long>(y));
  const long long row_end = std::min(static_cast<long long>(target.height),
                                     static_cast<long long>(y) + glyphs->cell_height());
  const uint16_t pixel = static_cast<uint16_t>(colour);
  long long pen = x;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (plat::SjisChar c;
       row_begin < row_end && (c = plat::DecodeSjis(p, kUnbounded)).bytes > 0;
       p += c.bytes) {
    if (c.code == 0) continue;
    if (pen >= target.width) break;
    const plat::Glyph glyph = glyphs->Get(c.code);
    DrawGlyph(target, *glyphs, glyph, pen, y, row_begin, row_end, pixel);
    pen += glyph.advance;
  }
  return 0;
}

int MeasureTextWidth(const char* text, int length, int /*vertical: always 0*/) {
  plat::GlyphCache* glyphs = CurrentGlyphs();
  if (!text || !glyphs || length <= 0) return 0;
  long long width = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (plat::SjisChar c; (c = plat::DecodeSjis(p, length)).bytes > 0;
       length -= c.bytes, p += c.bytes) {
    if (c.code != 0) width += glyphs->Get(c.code).advance;
  }
  return static_cast<int>(std::min<long long>(width, kUnbounded));
}
