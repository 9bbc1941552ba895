// The General MIDI synthesizer behind the tunes: FluidSynth with the system's
// soundfont, fed event by event and rendered from the mixer's audio callback.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi_file.h"
#include "soundfont_file.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace plat {

// Where to look for a soundfont, in order: the SDL_SOUNDFONTS variable
// (colon-separated), FluidSynth's own default, the Debian default names,
// then every *.sf2 and *.sf3 in the usual folders.
std::vector<std::string> SoundfontCandidates(const char* fluid_default);

class MidiSynth {
 public:
  // nullptr when no soundfont loads; one line on stderr then names the paths
  // tried. An empty `paths` searches the system's. With `cut`, a font whose
  // tables can be read here is only indexed now, and Cover loads the part of
  // it the tunes play; otherwise the whole font is loaded.
  static std::unique_ptr<MidiSynth> Create(int rate, const std::vector<std::string>& paths,
                                           bool cut = true);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Makes the soundfont hold every instrument these tunes select and every
  // sample their notes can sound (soundfont_trim.h), replacing the cut made
  // for fewer tunes. `songs` only ever grows: with no new song it does
  // nothing. Game thread only.
  void Cover(const std::vector<const MidiSong*>& songs);

  // Loads the samples of these instruments now, on the calling thread, so a
  // program change in the audio callback never reads the disk, and lets go of
  // every other instrument's: only the tune of the moment is kept in memory.
  void KeepOnly(const std::vector<MidiPreset>& presets);

  // Audio callback only.
  void Send(const MidiEvent& event, const uint8_t* sysex);
  // Silences everything and sets the controllers back. A channel's program
  // goes back to the power-on one only where the coming tune plays that
  // instrument (its `presets`, kept by KeepOnly); otherwise it stays unset
  // until the tune chooses one, so no other instrument is ever loaded here.
  void Reset(const std::vector<MidiPreset>& presets);
  bool Idle() const;  // no voice sounds
  void Render(float* left, float* right, int frames);

 private:
  MidiSynth() = default;
  // The font `name` in place of the one loaded, with no program selected.
  bool Load(const char* name);

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int font_ = -1;
  std::string path_;
  std::optional<SoundfontIndex> index_;  // while the font is cut to the tunes
  size_t covered_ = 0;                   // songs the loaded cut holds
  // Every cut made, kept while FluidSynth may still read its samples.
  std::vector<std::shared_ptr<const ByteSource>> cuts_;
  std::vector<MidiPreset> kept_;
};

}  // namespace plat
