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
  if (!plat::PictureFits(static_cast<uint64_t>(out.width), static_cast<uint64_t>(out.height)) ||
      out.pixels.size() != static_cast<size_t>(out.width) * out.height) {
    std::abort();
  }
}
