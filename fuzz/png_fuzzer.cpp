// Arbitrary bytes through the PNG decoder: it must refuse what it cannot
// read whole, and whatever it accepts must be a full picture.
#include <cstddef>
#include <cstdint>

#include "decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Surface out;
  CheckDecodedPicture(plat::DecodePng(data, size, out), out);
  return 0;
}
