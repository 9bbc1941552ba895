// Arbitrary bytes as a soundfont: a font whose tables are taken must cut
// without reading out of bounds, and the cut must itself be a font those
// tables take, with every sample inside its data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "midi_file.h"
#include "soundfont_file.h"
#include "soundfont_trim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto index = plat::ReadSoundfontIndex(plat::MemorySource({data, data + size}));
  if (!index) return 0;
  // A piano, a missing bank, a drum kit and a missing kit, at keys and
  // velocities across the range.
  const std::vector<plat::MidiPreset> presets = {{0, 0}, {8, 5}, {128, 0}, {128, 40}};
  std::vector<plat::MidiNote> notes;
  for (const plat::MidiPreset& p : presets) {
    for (int key = 0; key < 128; key += 9) {
      notes.push_back({p, static_cast<uint8_t>(key), static_cast<uint8_t>(1 + key)});
    }
  }
  const auto cut = plat::TrimSoundfont(*index, presets, notes);
  if (!cut) return 0;
  std::vector<uint8_t> bytes(cut->Size());
  if (!cut->Read(0, bytes.data(), bytes.size())) std::abort();
  const auto again = plat::ReadSoundfontIndex(plat::MemorySource(std::move(bytes)));
  if (!again || again->samples.size() > index->samples.size()) std::abort();
  return 0;
}
