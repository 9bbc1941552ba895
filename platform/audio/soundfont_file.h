// A SoundFont 2 file read only as far as its structure: the instrument tables
// (a few hundred kilobytes even for a large General MIDI font) come into
// memory, the sample data stays where it lies, its place noted. Enough to
// build a smaller font of just what the tunes play (soundfont_trim.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Bytes read at any offset: a file read in place, or memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // The whole range, or false.
  virtual bool Read(uint64_t at, void* into, size_t size) const = 0;
};

std::shared_ptr<const ByteSource> OpenFileSource(const std::string& path);  // null if unreadable
std::shared_ptr<const ByteSource> MemorySource(std::vector<uint8_t> bytes);

// The tables' records, field by field as the format lays them out.
namespace sf2 {

constexpr uint16_t kKeyRange = 43;
constexpr uint16_t kVelocityRange = 44;
constexpr uint16_t kInstrument = 41;  // a preset zone's instrument
constexpr uint16_t kSampleId = 53;    // an instrument zone's sample

struct Header {  // a preset (phdr) or an instrument (inst)
  char name[20] = {};
  uint16_t program = 0, bank = 0;  // presets only
  uint16_t first_zone = 0;
  uint32_t library = 0, genre = 0, morphology = 0;  // presets only
};
struct Zone {  // pbag, ibag
  uint16_t first_generator = 0, first_modulator = 0;
};
struct Generator {
  uint16_t op = 0, amount = 0;
};
struct Modulator {
  uint8_t bytes[10] = {};
};
struct Sample {
  char name[20] = {};
  uint32_t start = 0, end = 0, loop_start = 0, loop_end = 0, rate = 0;
  uint8_t pitch = 0;
  int8_t correction = 0;
  uint16_t link = 0, type = 0;
};

// One level of the tables: presets over instruments, or instruments over
// samples. Each list ends with the format's closing record.
struct Level {
  std::vector<Header> headers;
  std::vector<Zone> zones;
  std::vector<Modulator> modulators;
  std::vector<Generator> generators;
};

}  // namespace sf2

struct SoundfontIndex {
  std::shared_ptr<const ByteSource> source;
  std::vector<uint8_t> info;      // the INFO list's body, as it stands
  uint64_t samples_at = 0;        // the 16-bit sample points (smpl)
  uint32_t sample_points = 0;
  bool has_low_bytes = false;     // 24-bit fonts: one more byte a point (sm24)
  uint64_t low_bytes_at = 0;
  sf2::Level presets;
  sf2::Level instruments;
  std::vector<sf2::Sample> samples;
};

// nullopt unless the bytes are a SoundFont 2 whose tables hang together (every
// index in range, every sample inside the sample data) and whose samples are
// plain PCM: compressed (SF3) and ROM samples are left to FluidSynth whole.
std::optional<SoundfontIndex> ReadSoundfontIndex(std::shared_ptr<const ByteSource> source);

}  // namespace plat
