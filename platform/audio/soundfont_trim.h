// A soundfont cut down to what the tunes play: of each instrument a tune
// selects, only the zones one of its notes falls in (key and velocity), and
// only those zones' samples. A note picks its samples by key and velocity
// alone, so every note sounds exactly as with the whole font, while a General
// MIDI font's instrument holds samples for every key and loudness.
//
// The cut font is read as a file would be: its tables are built in memory,
// its sample data is read from the original font where it lies.
#pragma once

#include <memory>
#include <vector>

#include "midi_file.h"
#include "soundfont_file.h"

namespace plat {

// The preset a program change to `wanted` selects in this font: the same bank
// and program, or else its FallbackPreset; -1 if neither is there.
int FindPreset(const SoundfontIndex& index, MidiPreset wanted);

// The font keeping the instruments `presets` select and the zones `notes`
// sound (a note names the instrument it is played with, resolved as
// FindPreset does). Null if the cut font would not fit a SoundFont's sizes.
std::shared_ptr<const ByteSource> TrimSoundfont(const SoundfontIndex& index,
                                                const std::vector<MidiPreset>& presets,
                                                const std::vector<MidiNote>& notes);

}  // namespace plat
