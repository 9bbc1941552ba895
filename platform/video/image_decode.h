// Decoders of the image resources into RGB565 surfaces. Each answers false on
// data it cannot read whole, leaving `out` untouched and nothing allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface.h"

namespace plat {

// Pictures larger than this on either side are refused as corrupt.
constexpr int kMaxImageSide = 8192;

bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikePng(const uint8_t* data, size_t size);

bool DecodeJpeg(const uint8_t* data, size_t size, Surface& out);
// Pixels less than half opaque become the surface's key colour.
bool DecodePng(const uint8_t* data, size_t size, Surface& out);

}  // namespace plat
