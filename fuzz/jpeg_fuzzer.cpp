// Arbitrary bytes through the JPEG decoder: it must refuse what it cannot
// read whole, and whatever it accepts must be a full picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Surface out;
  if (!plat::DecodeJpeg(data, size, out)) {
    if (!out.pixels.empty()) std::abort();  // a refusal leaves `out` untouched
    return 0;
  }
  if (out.width <= 0 || out.height <= 0 || out.width > plat::kMaxImageSide ||
      out.height > plat::kMaxImageSide ||
      out.pixels.size() != static_cast<size_t>(out.width) * out.height) {
    std::abort();
  }
  return 0;
}
