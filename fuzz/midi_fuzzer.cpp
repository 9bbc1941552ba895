// Arbitrary bytes through the Standard MIDI File reader: a file it accepts
// must give events in time order, each system-exclusive span inside the store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto song = plat::ParseMidiFile(data, size);
  if (!song) return 0;
  int64_t last = 0;
  for (const plat::MidiEvent& e : song->events) {
    if (e.micros < last || e.micros < 0) std::abort();
    last = e.micros;
    if (e.status == 0xF0 &&
        uint64_t{e.sysex_at} + e.sysex_size > song->sysex.size()) {
      std::abort();
    }
  }
  return 0;
}
