// A small soundfont of our own, built as tables in memory: a piano split in
// two instruments by key and by velocity, a drum kit, and an instrument no
// test plays. Each sample is a ramp of its own, so a test can tell which
// sample's data came through.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "midi_file.h"
#include "soundfont_file.h"
#include "soundfont_trim.h"

namespace fixture {

namespace sf2 = plat::sf2;

// Bounds are inclusive at both ends. A zone that leaves them at their defaults covers everything
// and gets no range generators.
struct ZoneSpec {
  int ref;  // the instrument or sample; -1 for a global zone
  uint8_t key_low = 0, key_high = 127, velocity_low = 0, velocity_high = 127;
};

// Calls go from the bottom up: a sample's or instrument's returned index is the ref of a later
// zone. Refs are not checked here.
class FontBuilder {
 public:
  int Sample(const char* name, uint32_t points) {
    sf2::Sample s;
    std::strncpy(s.name, name, sizeof s.name - 1);
    s.start = static_cast<uint32_t>(data_.size());
    for (uint32_t i = 0; i < points; ++i) {
      // The ramp starts at 1000 times the sample's one-based number: the second runs from 2000 to
      // 2119 with 120 points. Ramps stay apart while a sample has at most 1000 points.
      data_.push_back(static_cast<int16_t>(1000 * (index_.samples.size() + 1) + i));
    }
    s.end = static_cast<uint32_t>(data_.size());
    // The loop is the middle half: 100 points starting at 0 loop from 25 to 75.
    s.loop_start = s.start + points / 4;
    s.loop_end = s.start + 3 * points / 4;
    s.rate = 22050;
    s.pitch = 60;
    s.type = 1;  // mono
    // This silence comes after end was taken, so it lies outside the sample: the first ends at 100
    // and the second starts at 146.
    data_.insert(data_.end(), 46, 0);
    index_.samples.push_back(s);
    return static_cast<int>(index_.samples.size()) - 1;
  }
  int Instrument(const char* name, const std::vector<ZoneSpec>& zones) {
    return Add(index_.instruments, name, 0, 0, zones, sf2::kSampleId);
  }
  int Preset(const char* name, uint16_t bank, uint16_t program,
             const std::vector<ZoneSpec>& zones) {
    return Add(index_.presets, name, bank, program, zones, sf2::kInstrument);
  }
  plat::SoundfontIndex Build() {
    // Closing a copy leaves the builder's own tables open, so more can be added and Build called
    // again.
    plat::SoundfontIndex index = index_;
    Close(index.presets, "EOP");
    Close(index.instruments, "EOI");
    sf2::Sample eos;
    std::strncpy(eos.name, "EOS", sizeof eos.name);
    index.samples.push_back(eos);
    const uint8_t info[] = {'i', 'f', 'i', 'l', 4, 0, 0, 0, 2, 0, 1, 0};
    index.info.assign(info, info + sizeof info);
    index.sample_points = static_cast<uint32_t>(data_.size());
    std::vector<uint8_t> bytes(data_.size() * 2);
    std::memcpy(bytes.data(), data_.data(), bytes.size());
    // The source holds bare sample points with no file around them, so point n is at byte 2n.
    index.source = plat::MemorySource(std::move(bytes));
    return index;
  }

 private:
  static int Add(sf2::Level& level, const char* name, uint16_t bank, uint16_t program,
                 const std::vector<ZoneSpec>& zones, uint16_t op) {
    sf2::Header h;
    std::strncpy(h.name, name, sizeof h.name - 1);
    h.bank = bank;
    h.program = program;
    // Taken before this header's zones are added. Its zones end where the next header's begin,
    // which is why the last one needs a closing record.
    h.first_zone = static_cast<uint16_t>(level.zones.size());
    level.headers.push_back(h);
    for (const ZoneSpec& z : zones) {
      level.zones.push_back({static_cast<uint16_t>(level.generators.size()),
                             static_cast<uint16_t>(level.modulators.size())});
      // The format wants the key range first in a zone, the velocity range next, and the
      // instrument or sample last.
      if (z.key_low != 0 || z.key_high != 127) {
        level.generators.push_back({sf2::kKeyRange, Range(z.key_low, z.key_high)});
      }
      if (z.velocity_low != 0 || z.velocity_high != 127) {
        level.generators.push_back({sf2::kVelocityRange, Range(z.velocity_low, z.velocity_high)});
      }
      // The zone is already counted, so the level's first gets 10 and its second 20, which lets a
      // mixed-up zone show.
      level.generators.push_back({17, static_cast<uint16_t>(level.zones.size() * 10)});  // pan
      level.modulators.push_back({{2, 1, 48, 0, 0x60, 0x3C, 0, 0, 0, 0}});
      if (z.ref >= 0) level.generators.push_back({op, static_cast<uint16_t>(z.ref)});
    }
    return static_cast<int>(level.headers.size()) - 1;
  }
  // Low bound in the low byte: 64 to 127 packs as 0x7F40.
  static uint16_t Range(uint8_t low, uint8_t high) {
    return static_cast<uint16_t>(low | high << 8);
  }
  static void Close(sf2::Level& level, const char* name) {
    sf2::Header h;
    std::strncpy(h.name, name, sizeof h.name - 1);
    h.first_zone = static_cast<uint16_t>(level.zones.size());
    level.headers.push_back(h);
    // Sizes are read before the empty records go in, so the closing zone points at them and ends
    // the last real zone's lists.
    level.zones.push_back({static_cast<uint16_t>(level.generators.size()),
                           static_cast<uint16_t>(level.modulators.size())});
    level.generators.push_back({});
    level.modulators.push_back({});
  }

  plat::SoundfontIndex index_;
  std::vector<int16_t> data_;
};

inline plat::SoundfontIndex TinySoundfont() {
  FontBuilder f;
  const int low_soft = f.Sample("LowSoft", 100);
  const int low_loud = f.Sample("LowLoud", 120);
  const int high = f.Sample("High", 90);
  const int kick = f.Sample("Kick", 60);
  const int snare = f.Sample("Snare", 70);
  const int other = f.Sample("Other", 50);
  // The global zone leads, then velocity picks the sample: key 40 at velocity 100 reaches LowLoud
  // through the piano's lower zone.
  const int low = f.Instrument("Low", {{-1}, {low_soft, 0, 127, 0, 63}, {low_loud, 0, 127, 64, 127}});
  const int high_inst = f.Instrument("High", {{high, 64, 127}});
  const int drums = f.Instrument("Drums", {{kick, 36, 36}, {snare, 38, 38}});
  const int other_inst = f.Instrument("Other", {{other}});
  f.Preset("Piano", 0, 0, {{-1}, {low, 0, 63}, {high_inst, 64, 127}});
  f.Preset("Unplayed", 0, 5, {{other_inst}});
  f.Preset("Kit", 128, 0, {{drums}});
  return f.Build();
}

// The whole font as a file: cut to every note of every preset.
inline std::vector<uint8_t> WholeFontBytes(const plat::SoundfontIndex& index) {
  std::vector<plat::MidiPreset> presets;
  std::vector<plat::MidiNote> notes;
  // The last header is the closing record, not a preset.
  for (size_t p = 0; p + 1 < index.presets.headers.size(); ++p) {
    const plat::MidiPreset preset{index.presets.headers[p].bank, index.presets.headers[p].program};
    presets.push_back(preset);
    for (int key = 0; key < 128; ++key) {
      // Velocity 0 is left out because MIDI treats it as a note-off.
      for (int velocity = 1; velocity < 128; ++velocity) {
        notes.push_back({preset, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
      }
    }
  }
  const auto font = plat::TrimSoundfont(index, presets, notes);
  std::vector<uint8_t> bytes(font->Size());
  font->Read(0, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace fixture
