// Decoding of the WAVE resources (GSM 6.10, MPEG Layer-3 or PCM inside RIFF)
// from memory, to mono 16-bit samples at the sound's own rate (the mixer
// converts them to the output rate as it plays them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

struct DecodedWave {
  std::vector<int16_t> samples;  // mono, at source_rate
  int source_rate = 0;
  int64_t source_frames = 0;     // samples.size()
  int64_t frames = 0;            // the length at the rate asked for
  int format_tag = 0;            // from the "fmt " chunk: 1 PCM, 0x31 GSM, 0x55 MP3
};

// nullopt when the bytes are not a WAVE file libsndfile can decode, or when
// the sound is too short to give one sample at `rate`.
// The checks of DecodeWave that need only the headers: false for bytes that
// DecodeWave refuses for their structure, format or length. A file that
// passes may still fail to decode when its coded data is damaged.
bool ProbeWave(const uint8_t* data, size_t size, int rate);

std::optional<DecodedWave> DecodeWave(const uint8_t* data, size_t size, int rate);

}  // namespace plat
