// Checks the embedded sounds, voices and tunes the way the platform will meet
// them: the WAVE encoding, rate and length of every clip, and the shape, length
// and loop point of every MIDI tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resource_table.h"

namespace {

constexpr int kGsm = 0x0031;
constexpr int kMp3 = 0x0055;
constexpr int kPcm = 0x0001;
constexpr unsigned kGsmBlockBytes = 65;  // WAV49: two GSM frames per block
constexpr unsigned kGsmBlockSamples = 320;

struct ClipRange {
  const char* prefix;
  int first, last;
  int format_tag;
  unsigned rate;
  double shortest, longest;  // seconds
};

// Every clip of the catalogue, with the encoding the game's assets have and how
// long the clip may last given when the game plays it.
constexpr ClipRange kClips[] = {
    {"SOUND", 1, 2, kGsm, 44100, 1.0, 3.5},    // intro sting, banner gong
    {"SOUND", 3, 3, kGsm, 22050, 0.8, 1.2},    // hit-point fill, waited for
    {"SOUND", 4, 4, kGsm, 44100, 0.01, 0.1},   // the player's click, repeated fast
    {"SOUND", 5, 5, kPcm, 8000, 0.01, 0.15},   // the opponent's click
    {"SOUND", 6, 9, kGsm, 44100, 0.1, 2.0},    // hit, "Ready!", "Go!", chord blip
    {"SOUND", 10, 10, kPcm, 22050, 0.1, 1.0},  // the start click
    {"SOUND", 11, 11, kGsm, 44100, 0.1, 1.0},  // the opponent's hit
    {"VOICE", 1, 24, kGsm, 44100, 0.3, 2.1},
    {"VOICE", 25, 30, kMp3, 22050, 0.3, 2.1},
    {"VOICE", 31, 36, kGsm, 44100, 0.3, 2.1},
    {"VOICE", 37, 42, kMp3, 22050, 0.3, 2.1},
};

struct Bytes {
  const unsigned char* data = nullptr;
  unsigned size = 0;
};

Bytes Find(const std::string& name, const char* type) {
  Bytes b;
  b.data = plat::FindEmbedded(name.c_str(), type, &b.size);
  return b;
}

uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
uint16_t Be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

struct Chunk {
  std::string id;
  const unsigned char* body;
  uint32_t size;
};

// The top-level chunks of a RIFF WAVE image; fails the test on a torn file.
std::vector<Chunk> RiffChunks(Bytes b) {
  std::vector<Chunk> out;
  EXPECT_GE(b.size, 12u);
  if (b.size < 12) return out;
  EXPECT_EQ(std::memcmp(b.data, "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(b.data + 8, "WAVE", 4), 0);
  EXPECT_EQ(Le32(b.data + 4) + 8, b.size);
  for (unsigned pos = 12; pos + 8 <= b.size;) {
    uint32_t size = Le32(b.data + pos + 4);
    EXPECT_LE(pos + 8 + size, b.size) << "chunk runs past the end";
    if (pos + 8 + size > b.size) break;
    out.push_back({std::string(reinterpret_cast<const char*>(b.data + pos), 4),
                   b.data + pos + 8, size});
    pos += 8 + size + (size & 1);
  }
  return out;
}

const Chunk* FindChunk(const std::vector<Chunk>& chunks, const char* id) {
  for (const Chunk& c : chunks)
    if (c.id == id) return &c;
  return nullptr;
}

void CheckClip(const std::string& name, const ClipRange& want) {
  SCOPED_TRACE(name);
  Bytes b = Find(name, "WAVE");
  ASSERT_NE(b.data, nullptr);
  std::vector<Chunk> chunks = RiffChunks(b);
  const Chunk* fmt = FindChunk(chunks, "fmt ");
  const Chunk* data = FindChunk(chunks, "data");
  ASSERT_NE(fmt, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_GE(fmt->size, 16u);
  EXPECT_EQ(Le16(fmt->body), want.format_tag);
  EXPECT_EQ(Le16(fmt->body + 2), 1) << "mono";
  EXPECT_EQ(Le32(fmt->body + 4), want.rate);
  EXPECT_GT(data->size, 0u);

  double samples = 0;
  if (want.format_tag == kPcm) {
    EXPECT_EQ(Le16(fmt->body + 14), 8) << "bits per sample";
    EXPECT_EQ(Le16(fmt->body + 12), 1) << "block align";
    samples = data->size;
  } else {
    const Chunk* fact = FindChunk(chunks, "fact");
    ASSERT_NE(fact, nullptr);
    ASSERT_GE(fact->size, 4u);
    samples = Le32(fact->body);
    if (want.format_tag == kGsm) {
      ASSERT_GE(fmt->size, 20u);
      EXPECT_EQ(Le16(fmt->body + 12), kGsmBlockBytes);
      EXPECT_EQ(Le16(fmt->body + 18), kGsmBlockSamples);
      // A torn last block makes decoders stop short or complain.
      EXPECT_EQ(data->size % kGsmBlockBytes, 0u);
      EXPECT_LE(samples, double(data->size / kGsmBlockBytes * kGsmBlockSamples));
    }
  }
  double seconds = samples / want.rate;
  EXPECT_GE(seconds, want.shortest);
  EXPECT_LE(seconds, want.longest);
}

TEST(AssetSounds, EveryClipHasItsEncodingRateAndLength) {
  for (const ClipRange& range : kClips)
    for (int n = range.first; n <= range.last; ++n)
      CheckClip(range.prefix + std::to_string(n), range);
}

// Counts the embedded resources of a type whose name is prefix + a number.
int CountNumbered(const char* type, const char* prefix) {
  int count = 0;
  const size_t len = std::strlen(prefix);
  for (int i = 0; i < plat::kEmbeddedResourceCount; ++i) {
    const plat::EmbeddedResource& r = plat::kEmbeddedResources[i];
    if (!r.type || std::strcmp(r.type, type) != 0 || std::strncmp(r.name, prefix, len) != 0)
      continue;
    const char* digits = r.name + len;
    if (*digits >= '1' && *digits <= '9' &&
        std::strspn(digits, "0123456789") == std::strlen(digits))
      ++count;
  }
  return count;
}

TEST(AssetSounds, CatalogueHasElevenSoundsFortyTwoVoicesEightTunes) {
  EXPECT_EQ(CountNumbered("WAVE", "SOUND"), 11);
  EXPECT_EQ(CountNumbered("WAVE", "VOICE"), 42);
  EXPECT_EQ(CountNumbered("MIDI", "MUSIC"), 8);
}

// What a walk through a Standard MIDI File finds.
struct MidiSummary {
  int format = -1, declared_tracks = 0, division = 0;
  std::vector<uint32_t> track_ends;  // tick of each track's end-of-track event
  uint32_t tempo = 500000;           // microseconds per quarter note
  int beats_per_bar = 4;
  int notes_sounding_at_end = 0;
  bool well_formed = false;
};

uint32_t ReadVlq(const unsigned char*& p, const unsigned char* end) {
  uint32_t v = 0;
  for (int i = 0; i < 4 && p < end; ++i) {
    unsigned char c = *p++;
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) break;
  }
  return v;
}

// Walks one MTrk body; false when an event is torn or the end-of-track is missing.
bool WalkTrack(const unsigned char* p, const unsigned char* end, MidiSummary& s) {
  uint32_t tick = 0;
  unsigned char status = 0;
  int sounding = 0;
  while (p < end) {
    tick += ReadVlq(p, end);
    if (p >= end) return false;
    if (*p & 0x80) status = *p++;
    if (status == 0xFF) {
      if (p >= end) return false;
      unsigned char type = *p++;
      uint32_t len = ReadVlq(p, end);
      if (p + len > end) return false;
      if (type == 0x51 && len == 3) s.tempo = (p[0] << 16) | (p[1] << 8) | p[2];
      if (type == 0x58 && len >= 1) s.beats_per_bar = p[0];
      p += len;
      if (type == 0x2F) {
        s.track_ends.push_back(tick);
        s.notes_sounding_at_end += sounding;
        return p == end;
      }
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len = ReadVlq(p, end);
      if (p + len > end) return false;
      p += len;
    } else {
      int kind = status & 0xF0;
      int data_bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (p + data_bytes > end) return false;
      if (kind == 0x90 && p[1] > 0) ++sounding;
      if (kind == 0x80 || (kind == 0x90 && p[1] == 0)) --sounding;
      p += data_bytes;
    }
  }
  return false;
}

MidiSummary WalkMidi(Bytes b) {
  MidiSummary s;
  if (b.size < 14 || std::memcmp(b.data, "MThd", 4) != 0 || Be32(b.data + 4) != 6) return s;
  s.format = Be16(b.data + 8);
  s.declared_tracks = Be16(b.data + 10);
  s.division = Be16(b.data + 12);
  s.well_formed = true;
  for (unsigned pos = 14; pos < b.size;) {
    if (pos + 8 > b.size || std::memcmp(b.data + pos, "MTrk", 4) != 0) {
      s.well_formed = false;
      break;
    }
    uint32_t size = Be32(b.data + pos + 4);
    if (pos + 8 + size > b.size ||
        !WalkTrack(b.data + pos + 8, b.data + pos + 8 + size, s)) {
      s.well_formed = false;
      break;
    }
    pos += 8 + size;
  }
  return s;
}

enum class Ending { kLoops, kOnce };

struct TuneCase {
  int number;
  Ending ending;
  double shortest, longest;  // seconds
};

// MUSIC1 title, 2-4 and 8 the battles, 7 the credits loop; 5 and 6 the
// jingles the game waits for.
constexpr TuneCase kTunes[] = {
    {1, Ending::kLoops, 20, 120}, {2, Ending::kLoops, 20, 120}, {3, Ending::kLoops, 20, 120},
    {4, Ending::kLoops, 20, 120}, {5, Ending::kOnce, 3.5, 4.5}, {6, Ending::kOnce, 3.5, 4.5},
    {7, Ending::kLoops, 60, 180}, {8, Ending::kLoops, 20, 120},
};

TEST(AssetSounds, EveryTuneIsAFormatOneFileOfThirtyThreeTracks) {
  for (const TuneCase& tune : kTunes) {
    const std::string name = "MUSIC" + std::to_string(tune.number);
    SCOPED_TRACE(name);
    Bytes b = Find(name, "MIDI");
    ASSERT_NE(b.data, nullptr);
    MidiSummary s = WalkMidi(b);
    ASSERT_TRUE(s.well_formed);
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.declared_tracks, 33);
    EXPECT_EQ(s.track_ends.size(), 33u);
    EXPECT_EQ(s.division, 480);
    EXPECT_EQ(s.notes_sounding_at_end, 0);

    uint32_t end = 0;
    for (uint32_t e : s.track_ends) end = std::max(end, e);
    const double seconds = double(end) / s.division * s.tempo / 1e6;
    EXPECT_GE(seconds, tune.shortest);
    EXPECT_LE(seconds, tune.longest);
    if (tune.ending == Ending::kLoops) {
      // A looped tune ends on a bar line, so the loop keeps the beat.
      EXPECT_EQ(end % uint32_t(s.division * s.beats_per_bar), 0u);
    }
  }
}

}  // namespace
