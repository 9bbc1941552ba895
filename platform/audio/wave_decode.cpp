// Decodes a RIFF WAVE from memory through libsndfile's virtual I/O, after a
// walk over its chunks that rejects damaged files and finds the true sample
// count of block codecs in the "fact" chunk.
#include "wave_decode.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace plat {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
constexpr int64_t kMaxSeconds = 600;  // no sound of the game is near this
// The most frames a byte of sound data gives: 4.9 for GSM 6.10, 1 for 8-bit
// PCM. The store is reserved for no more than the data can back, whatever
// the header claims; a codec that packs tighter only grows it as it goes.
constexpr int64_t kMaxFramesPerByte = 8;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
         (uint32_t{p[3]} << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Chunks {
  int format_tag = 0;
  int channels = 0;
  int rate = 0;
  int64_t fact_frames = -1;  // -1: no "fact" chunk
  int64_t data_bytes = 0;
};

// Checks the RIFF structure: every chunk inside the file, a "fmt " and a
// "data" chunk present.
std::optional<Chunks> WalkChunks(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Chunks chunks;
  bool have_format = false, have_data = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* id = data + at;
    const size_t length = Le32(data + at + 4);
    const uint8_t* body = data + at + 8;
    if (length > size - at - 8) return std::nullopt;  // runs past the end
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (length < 14) return std::nullopt;
      chunks.format_tag = Le16(body);
      chunks.channels = Le16(body + 2);
      chunks.rate = static_cast<int>(Le32(body + 4));
      have_format = true;
    } else if (std::memcmp(id, "fact", 4) == 0 && length >= 4) {
      chunks.fact_frames = Le32(body);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (length == 0) return std::nullopt;
      chunks.data_bytes += static_cast<int64_t>(length);
      have_data = true;
    }
    at += 8 + length + (length & 1);
  }
  if (!have_format || !have_data) return std::nullopt;
  if (chunks.channels < 1 || chunks.channels > 2 || chunks.rate < kMinRate ||
      chunks.rate > kMaxRate) {
    return std::nullopt;
  }
  return chunks;
}

// libsndfile reads the resource in place through these.
struct MemoryFile {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  MemoryFile& f = *static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.at : f.size;
  f.at = std::clamp<sf_count_t>(base + offset, 0, f.size);
  return f.at;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  MemoryFile& f = *static_cast<MemoryFile*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, f.size - f.at);
  std::memcpy(out, f.data + f.at, static_cast<size_t>(n));
  f.at += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// All frames, mixed down to mono; empty on a decoding error.
std::vector<int16_t> ReadMono(SNDFILE* file, const SF_INFO& info, int64_t data_bytes) {
  const int channels = info.channels;
  const int64_t limit = kMaxSeconds * info.samplerate;
  std::vector<int16_t> mono;
  const int64_t backed = std::min(limit, data_bytes * kMaxFramesPerByte / channels);
  mono.reserve(static_cast<size_t>(std::clamp<int64_t>(info.frames, 0, backed)));
  int16_t block[4096];
  const sf_count_t frames_per_block = static_cast<sf_count_t>(std::size(block)) / channels;
  for (;;) {
    const sf_count_t got = sf_readf_short(file, block, frames_per_block);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      int sum = 0;
      for (int c = 0; c < channels; ++c) sum += block[i * channels + c];
      mono.push_back(static_cast<int16_t>(sum / channels));
    }
    if (static_cast<int64_t>(mono.size()) > limit) return {};
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) return {};
  return mono;
}

// The frames the headers promise: the "fact" count for a block codec, else
// what libsndfile worked out from the data chunk (it may be an estimate).
int64_t PromisedFrames(const Chunks& chunks, const SF_INFO& info) {
  if (chunks.format_tag != kFormatPcm && chunks.fact_frames > 0) return chunks.fact_frames;
  return info.frames;
}

}  // namespace

bool ProbeWave(const uint8_t* data, size_t size, int rate) {
  if (data == nullptr || rate < kMinRate || rate > kMaxRate) return false;
  const std::optional<Chunks> chunks = WalkChunks(data, size);
  if (!chunks) return false;
  MemoryFile memory{data, static_cast<sf_count_t>(size)};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!file || info.channels != chunks->channels || info.samplerate != chunks->rate) return false;
  const int64_t promised = PromisedFrames(*chunks, info);
  return promised <= 0 || (promised * rate + info.samplerate / 2) / info.samplerate > 0;
}

std::optional<DecodedWave> DecodeWave(const uint8_t* data, size_t size, int rate) {
  if (data == nullptr || rate < kMinRate || rate > kMaxRate) return std::nullopt;
  const std::optional<Chunks> chunks = WalkChunks(data, size);
  if (!chunks) return std::nullopt;

  MemoryFile memory{data, static_cast<sf_count_t>(size)};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!file || info.channels != chunks->channels || info.samplerate != chunks->rate) {
    return std::nullopt;
  }

  DecodedWave wave;
  wave.format_tag = chunks->format_tag;
  wave.source_rate = info.samplerate;
  std::vector<int16_t> mono = ReadMono(file.get(), info, chunks->data_bytes);
  // Block codecs decode whole blocks; "fact" holds the length that was encoded.
  if (chunks->format_tag != kFormatPcm && chunks->fact_frames > 0 &&
      chunks->fact_frames < static_cast<int64_t>(mono.size())) {
    mono.resize(static_cast<size_t>(chunks->fact_frames));
  }
  if (mono.empty()) return std::nullopt;
  wave.source_frames = static_cast<int64_t>(mono.size());
  wave.frames = (wave.source_frames * rate + info.samplerate / 2) / info.samplerate;
  // A sound that rounds to no sample at all would never advance the mixer.
  if (wave.frames == 0) return std::nullopt;
  mono.shrink_to_fit();
  wave.samples = std::move(mono);
  return wave;
}

}  // namespace plat
