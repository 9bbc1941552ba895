// What every image decoder owes its caller, checked after each fuzz input: a
// refusal leaves the picture untouched, an acceptance gives a whole picture.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "image_decode.h"

inline void CheckDecodedPicture(bool accepted, const plat::Surface& out) {
  if (!accepted) {
    if (!out.pixels.empty()) std::abort();
    return;
  }
  if (out.width <= 0 || out.height <= 0 || out.width > plat::kMaxImageSide ||
      out.height > plat::kMaxImageSide ||
      out.pixels.size() != static_cast<size_t>(out.width) * out.height) {
    std::abort();
  }
}
