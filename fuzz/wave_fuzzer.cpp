// Arbitrary bytes through the WAVE decoder (libsndfile over memory, then the
// conversion to the output rate): no crash, no leak, no read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "wave_decode.h"

namespace {
constexpr int kOutputRate = 44100;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto wave = plat::DecodeWave(data, size, kOutputRate);
  if (wave && (wave->source_rate <= 0 || wave->source_frames < 0)) std::abort();
  return 0;
}
