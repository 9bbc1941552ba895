// Decoding of the WAVE resources (GSM 6.10, MPEG Layer-3 or PCM inside RIFF)
// from memory, converted once to mono 16-bit samples at the output rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

struct DecodedWave {
  std::vector<int16_t> samples;  // mono, at the rate asked for
  int source_rate = 0;
  int64_t source_frames = 0;     // frames as decoded, before the conversion
  int format_tag = 0;            // from the "fmt " chunk: 1 PCM, 0x31 GSM, 0x55 MP3
};

// nullopt when the bytes are not a WAVE file libsndfile can decode, or when
// the sound is too short to give one sample at `rate`.
std::optional<DecodedWave> DecodeWave(const uint8_t* data, size_t size, int rate);

}  // namespace plat
