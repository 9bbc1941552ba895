// Decoders of the image resources into RGB565 surfaces. Each answers false on
// data it cannot read whole, leaving `out` untouched and nothing allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface.h"

namespace plat {

// Pictures larger than this on either side are refused as corrupt.
constexpr int kMaxImageSide = 8192;

// What a decoder accepts, read from the picture's header before anything is
// allocated for it. The game's largest pictures are the 640 x 480 screens and
// the 600 x 780 sprite sheets; four screens' worth of pixels leaves room for
// larger sheets while a picture at the limit costs a few MiB at most.
constexpr int kMaxPictureSide = 2048;
constexpr int64_t kMaxPicturePixels = 4 * 640 * 480;

// Whether a header's size lies within the budget above.
constexpr bool PictureFits(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= static_cast<uint64_t>(kMaxPicturePixels);
}

bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikePng(const uint8_t* data, size_t size);

// Whether the data starts with a readable header of a picture within the
// budget; nothing of the picture itself is decoded or allocated.
bool ProbeJpeg(const uint8_t* data, size_t size);
bool ProbePng(const uint8_t* data, size_t size);

bool DecodeJpeg(const uint8_t* data, size_t size, Surface& out);
// Pixels less than half opaque become the surface's key colour.
bool DecodePng(const uint8_t* data, size_t size, Surface& out);

}  // namespace plat
