// Sound and music fixtures made in memory by the tests themselves: WAVE files
// through libsndfile's writer (MPEG Layer-3 wrapped in RIFF by hand, as the
// writer has no such WAVE encoding) and small Standard MIDI Files.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixture {

inline std::vector<int16_t> Tone(int frames, int rate, double hz = 440, int amplitude = 12000) {
  std::vector<int16_t> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    out[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  }
  return out;
}

// libsndfile writes into this through its virtual I/O.
struct Sink {
  std::vector<uint8_t> bytes;
  sf_count_t at = 0;
};

inline SF_VIRTUAL_IO SinkIo() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* user) {
    return static_cast<sf_count_t>(static_cast<Sink*>(user)->bytes.size());
  };
  io.seek = [](sf_count_t offset, int whence, void* user) {
    Sink& s = *static_cast<Sink*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0
                            : whence == SEEK_CUR ? s.at
                                                 : static_cast<sf_count_t>(s.bytes.size());
    s.at = base + offset;
    return s.at;
  };
  io.read = [](void* out, sf_count_t count, void* user) {
    Sink& s = *static_cast<Sink*>(user);
    const sf_count_t left = static_cast<sf_count_t>(s.bytes.size()) - s.at;
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    std::memcpy(out, s.bytes.data() + s.at, static_cast<size_t>(n));
    s.at += n;
    return n;
  };
  io.write = [](const void* in, sf_count_t count, void* user) {
    Sink& s = *static_cast<Sink*>(user);
    if (s.bytes.size() < static_cast<size_t>(s.at + count)) s.bytes.resize(s.at + count);
    std::memcpy(s.bytes.data() + s.at, in, static_cast<size_t>(count));
    s.at += count;
    return count;
  };
  io.tell = [](void* user) { return static_cast<Sink*>(user)->at; };
  return io;
}

// The samples encoded by libsndfile in `format` (SF_FORMAT_WAV | ...,
// SF_FORMAT_MPEG | ...). Empty if the writer refuses.
inline std::vector<uint8_t> Encode(int format, int rate, const std::vector<int16_t>& samples) {
  Sink sink;
  SF_VIRTUAL_IO io = SinkIo();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (file == nullptr) return {};
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return sink.bytes;
}

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

inline void FixRiffSize(std::vector<uint8_t>& wave) {
  const uint32_t size = static_cast<uint32_t>(wave.size() - 8);
  for (int i = 0; i < 4; ++i) wave[4 + i] = (size >> (8 * i)) & 0xFF;
}

// MPEG Layer-3 inside RIFF WAVE (format tag 0x0055), the way the Windows
// codec writes it: an MPEGLAYER3WAVEFORMAT "fmt " chunk, then "fact", "data".
inline std::vector<uint8_t> Mp3Wave(int rate, const std::vector<int16_t>& samples,
                                    bool with_fact) {
  const std::vector<uint8_t> mp3 = Encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, samples);
  if (mp3.empty()) return {};
  std::vector<uint8_t> fmt;
  Put16(fmt, 0x0055);  // WAVE_FORMAT_MPEGLAYER3
  Put16(fmt, 1);
  Put32(fmt, static_cast<uint32_t>(rate));
  Put32(fmt, 4000);  // average bytes per second
  Put16(fmt, 1);     // block align
  Put16(fmt, 0);     // bits per sample
  Put16(fmt, 12);    // extra bytes
  Put16(fmt, 1);     // MPEGLAYER3_ID_MPEG
  Put32(fmt, 2);     // MPEGLAYER3_FLAG_PADDING_OFF
  Put16(fmt, 209);   // block size
  Put16(fmt, 1);     // frames per block
  Put16(fmt, 1393);  // codec delay
  std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  PutChunk(wave, "fmt ", fmt);
  if (with_fact) {
    std::vector<uint8_t> fact;
    Put32(fact, static_cast<uint32_t>(samples.size()));
    PutChunk(wave, "fact", fact);
  }
  PutChunk(wave, "data", mp3);
  FixRiffSize(wave);
  return wave;
}

// The WAVE with its chunks rewritten: `drop` left out, and a "fact" chunk
// holding `fact_frames` put before "data" when that is not negative.
inline std::vector<uint8_t> Rechunk(const std::vector<uint8_t>& wave, const char* drop,
                                    int64_t fact_frames = -1) {
  std::vector<uint8_t> out(wave.begin(), wave.begin() + 12);
  size_t at = 12;
  while (at + 8 <= wave.size()) {
    const uint32_t length = wave[at + 4] | (wave[at + 5] << 8) | (wave[at + 6] << 16) |
                            (uint32_t{wave[at + 7]} << 24);
    const std::string id(reinterpret_cast<const char*>(&wave[at]), 4);
    const std::vector<uint8_t> body(wave.begin() + at + 8, wave.begin() + at + 8 + length);
    if (id == "data" && fact_frames >= 0) {
      std::vector<uint8_t> fact;
      Put32(fact, static_cast<uint32_t>(fact_frames));
      PutChunk(out, "fact", fact);
    }
    if (drop == nullptr || id != drop) PutChunk(out, id.c_str(), body);
    at += 8 + length + (length & 1);
  }
  FixRiffSize(out);
  return out;
}

// ---- Standard MIDI Files ----------------------------------------------------

inline void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v != 0 && n < 4);
  while (n > 1) out.push_back(bytes[--n] | 0x80);
  out.push_back(bytes[0]);
}

inline void PutBig(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

// One track's events as written: delta-time, then the event bytes.
struct Track {
  std::vector<uint8_t> bytes;
  Track& At(uint32_t delta, std::initializer_list<uint8_t> event) {
    PutVlq(bytes, delta);
    bytes.insert(bytes.end(), event);
    return *this;
  }
  Track& Tempo(uint32_t delta, uint32_t micros_per_quarter) {
    return At(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros_per_quarter >> 16),
                      static_cast<uint8_t>(micros_per_quarter >> 8),
                      static_cast<uint8_t>(micros_per_quarter)});
  }
  Track& End(uint32_t delta) { return At(delta, {0xFF, 0x2F, 0x00}); }
};

inline std::vector<uint8_t> Smf(int format, int division, const std::vector<Track>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  PutBig(out, 6, 4);
  PutBig(out, static_cast<uint32_t>(format), 2);
  PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBig(out, static_cast<uint32_t>(division), 2);
  for (const Track& t : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBig(out, static_cast<uint32_t>(t.bytes.size()), 4);
    out.insert(out.end(), t.bytes.begin(), t.bytes.end());
  }
  return out;
}

// A format 1 tune at 480 ticks per quarter: a tempo track and one piano
// track holding middle C for `quarters` quarter notes at 120 bpm, so it lasts
// quarters / 2 seconds.
inline std::vector<uint8_t> HeldNoteTune(int quarters) {
  const uint32_t ticks = static_cast<uint32_t>(quarters) * 480;
  Track tempo;
  tempo.Tempo(0, 500000).End(ticks);
  Track piano;
  piano.At(0, {0xC0, 0x00}).At(0, {0x90, 60, 100}).At(ticks, {0x80, 60, 0}).End(0);
  return Smf(1, 480, {tempo, piano});
}

}  // namespace fixture
