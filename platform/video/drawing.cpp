// 2D drawing on the current draw target: clear, whole images and parts of
// them (opaque or skipping the key colour), rectangles and the screen grab.
// Everything is clipped; a handle of -1 or an unknown one draws nothing.
#include <algorithm>
#include <cstring>

#include "platform.h"
#include "session.h"
#include "surface.h"

namespace plat {

namespace {

struct Span {
  int begin, end;  // end exclusive
};

// The part of [begin, end) inside [0, limit); empty spans have end == begin.
// Wide arithmetic, so no argument the game might pass can overflow.
Span Clip(long long begin, long long end, int limit) {
  begin = std::clamp(begin, 0LL, static_cast<long long>(limit));
  end = std::clamp(end, begin, static_cast<long long>(limit));
  return {static_cast<int>(begin), static_cast<int>(end)};
}

// Copies the w x h block at (sx, sy) of `src` to (dx, dy) of `dst`; both
// rectangles already lie inside their surfaces. Keyed copies between two
// different surfaces go through BlitRuns instead; `skip_key` here serves a
// surface drawn onto itself.
void Blit(const Surface& src, int sx, int sy, Surface& dst, int dx, int dy,
          int w, int h, bool skip_key) {
  // Whole rows of surfaces as wide as each other are one block (a full-screen
  // background): one copy, overlapping or not.
  if (!skip_key && w == src.width && w == dst.width) {
    std::memmove(dst.Row(dy), src.Row(sy), static_cast<size_t>(w) * h * sizeof(uint16_t));
    return;
  }
  // Row and column order chosen so a surface drawn onto itself reads each
  // pixel before overwriting it.
  const bool rows_up = &src == &dst && dy > sy;
  const bool cols_back = &src == &dst && dx > sx;
  for (int n = 0; n < h; ++n) {
    const int row = rows_up ? h - 1 - n : n;
    const uint16_t* from = src.Row(sy + row) + sx;
    uint16_t* to = dst.Row(dy + row) + dx;
    if (!skip_key) {
      std::memmove(to, from, static_cast<size_t>(w) * sizeof(uint16_t));
      continue;
    }
    for (int m = 0; m < w; ++m) {
      const int col = cols_back ? w - 1 - m : m;
      if (from[col] != src.key) to[col] = from[col];
    }
  }
}

// Brings s.key_runs up to date with the pixels. Rebuilding reuses the
// vectors' storage, so only an image's first build allocates.
void UpdateKeyRuns(Surface& s) {
  KeyRuns& k = s.key_runs;
  if (k.current) return;
  k.row_first.clear();
  k.runs.clear();
  for (int y = 0; y < s.height; ++y) {
    k.row_first.push_back(static_cast<uint32_t>(k.runs.size()));
    const uint16_t* row = s.Row(y);
    int x = 0;
    while (x < s.width) {
      while (x < s.width && row[x] == s.key) ++x;
      const int begin = x;
      while (x < s.width && row[x] != s.key) ++x;
      if (x > begin) k.runs.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
    }
  }
  k.row_first.push_back(static_cast<uint32_t>(k.runs.size()));
  k.current = true;
}

// The keyed copy between two different surfaces (the fighters and the icons
// on every battle pass): only the parts of the source's runs inside the
// rectangle are copied, and the key colour's pixels are never read.
// Rectangles as for Blit.
void BlitRuns(Surface& src, int sx, int sy, Surface& dst, int dx, int dy, int w, int h) {
  UpdateKeyRuns(src);
  const KeyRuns& k = src.key_runs;
  const int sx_end = sx + w;
  for (int n = 0; n < h; ++n) {
    const size_t y = static_cast<size_t>(sy + n);
    const uint16_t* from = src.Row(sy + n);
    uint16_t* to = dst.Row(dy + n) + dx;  // where source column sx goes
    const KeyRun* run = k.runs.data() + k.row_first[y];
    const KeyRun* last = k.runs.data() + k.row_first[y + 1];
    for (; run != last && run->begin < sx_end; ++run) {
      const int begin = std::max<int>(run->begin, sx);
      const int end = std::min<int>(run->end, sx_end);
      if (begin >= end) continue;  // the run ends left of the rectangle
      std::memcpy(to + (begin - sx), from + begin,
                  static_cast<size_t>(end - begin) * sizeof(uint16_t));
    }
  }
}

void Fill(Surface& s, int x1, int y1, int x2, int y2, uint16_t colour) {
  const Span xs = Clip(x1, x2, s.width);
  const Span ys = Clip(y1, y2, s.height);
  if (xs.begin == xs.end || ys.begin == ys.end) return;
  // The first row pixel by pixel, the others copied from it.
  uint16_t* first = s.Row(ys.begin) + xs.begin;
  const size_t width = static_cast<size_t>(xs.end - xs.begin);
  std::fill(first, first + width, colour);
  for (int y = ys.begin + 1; y < ys.end; ++y) {
    std::memcpy(s.Row(y) + xs.begin, first, width * sizeof(uint16_t));
  }
}

}  // namespace

}  // namespace plat

unsigned int PackColour(int r, int g, int b) { return plat::Rgb565(r, g, b); }

int ClearDrawTarget() {
  plat::HoldWhileInactive();
  plat::DrawTargetAsIs().clear_pending = true;
  return 0;
}

int DrawImagePart(int x, int y, int src_x, int src_y, int w, int h, int image,
                  int transparent, int mirror) {
  plat::Surface* src = plat::FindImage(image);
  if (src == nullptr || mirror != 0) return -1;
  plat::Surface& dst = plat::DrawTargetAsIs();
  // Clip the source rectangle to the image, then its placement to the target.
  using Wide = long long;
  const plat::Span sxs = plat::Clip(src_x, Wide{src_x} + std::max(w, 0), src->width);
  const plat::Span sys = plat::Clip(src_y, Wide{src_y} + std::max(h, 0), src->height);
  const plat::Span dxs = plat::Clip(Wide{x} + sxs.begin - src_x,
                                    Wide{x} + sxs.end - src_x, dst.width);
  const plat::Span dys = plat::Clip(Wide{y} + sys.begin - src_y,
                                    Wide{y} + sys.end - src_y, dst.height);
  const int cw = dxs.end - dxs.begin;
  const int ch = dys.end - dys.begin;
  const bool covers_all = transparent == 0 && src != &dst && cw == dst.width && ch == dst.height;
  if (covers_all) {
    dst.clear_pending = false;  // every pixel is about to be written
  } else {
    plat::Settle(dst);
  }
  if (cw <= 0 || ch <= 0) return 0;
  const int sx = static_cast<int>(Wide{src_x} + dxs.begin - x);
  const int sy = static_cast<int>(Wide{src_y} + dys.begin - y);
  if (transparent != 0 && src != &dst) {
    plat::BlitRuns(*src, sx, sy, dst, dxs.begin, dys.begin, cw, ch);
  } else {
    plat::Blit(*src, sx, sy, dst, dxs.begin, dys.begin, cw, ch, transparent != 0);
  }
  return 0;
}

int DrawImage(int x, int y, int image, int transparent) {
  const plat::Surface* src = plat::FindImage(image);
  if (src == nullptr) return -1;
  return DrawImagePart(x, y, 0, 0, src->width, src->height, image, transparent, 0);
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour,
                  int filled) {
  plat::Surface& s = plat::DrawTarget();
  const uint16_t c = static_cast<uint16_t>(colour);
  if (x2 <= x1 || y2 <= y1) return 0;
  if (filled != 0) {
    plat::Fill(s, x1, y1, x2, y2, c);
    return 0;
  }
  plat::Fill(s, x1, y1, x2, y1 + 1, c);      // top row
  plat::Fill(s, x1, y2 - 1, x2, y2, c);      // bottom row
  plat::Fill(s, x1, y1, x1 + 1, y2, c);      // left column
  plat::Fill(s, x2 - 1, y1, x2, y2, c);      // right column
  return 0;
}

int CaptureTargetToImage(int x1, int y1, int x2, int y2, int image,
                         int from_target) {
  plat::Surface* dst = plat::FindImage(image);
  if (dst == nullptr || from_target != 1) return -1;
  const plat::Surface& src = plat::DrawTarget();
  if (&src == dst) return 0;
  const plat::Span xs = plat::Clip(x1, std::min(x2, src.width), dst->width);
  const plat::Span ys = plat::Clip(y1, std::min(y2, src.height), dst->height);
  if (xs.end <= xs.begin || ys.end <= ys.begin) return 0;
  plat::Blit(src, xs.begin, ys.begin, *dst, xs.begin, ys.begin,
             xs.end - xs.begin, ys.end - ys.begin, false);
  dst->key_runs.current = false;
  return 0;
}
