// Standard MIDI File reading: the tracks merged into one time-ordered list of
// channel and system-exclusive events, timed in microseconds through the
// file's tempo map, with the tune's length and the instruments it asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

struct MidiEvent {
  int64_t micros = 0;   // from the start of the tune
  uint8_t status = 0;   // 0x80-0xEF channel message, 0xF0 system exclusive
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t sysex_at = 0;   // into MidiSong::sysex, without F0 and closing F7
  uint32_t sysex_size = 0;
};

constexpr int kDrumChannel = 9;  // plays the percussion bank whatever it selects
constexpr int kDrumBank = 128;

// An instrument the tune selects.
struct MidiPreset {
  int bank = 0;
  int program = 0;
  bool operator==(const MidiPreset&) const = default;
};

// What a program change selects when the soundfont lacks the preset asked
// for: the standard kit for a missing drum kit, bank 0 for a missing
// variation.
constexpr MidiPreset FallbackPreset(MidiPreset wanted) {
  return wanted.bank == kDrumBank ? MidiPreset{kDrumBank, 0} : MidiPreset{0, wanted.program};
}

// A note the tune plays, with the instrument that plays it: what decides
// which of the instrument's samples can ever sound.
struct MidiNote {
  MidiPreset preset;
  uint8_t key = 0;
  uint8_t velocity = 0;  // 1-127
  bool operator==(const MidiNote&) const = default;
};

struct MidiSong {
  std::vector<MidiEvent> events;  // ordered by time, then by track
  std::vector<uint8_t> sysex;
  int64_t length_micros = 0;      // the last track's end
  std::vector<MidiPreset> presets;
  std::vector<MidiNote> notes;    // each one once, in order of first use
};

// nullopt when the bytes are not a well-formed Standard MIDI File.
std::optional<MidiSong> ParseMidiFile(const uint8_t* data, size_t size);

}  // namespace plat
