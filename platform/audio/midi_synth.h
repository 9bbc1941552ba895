// The General MIDI synthesizer behind the tunes: FluidSynth with the system's
// soundfont, fed event by event and rendered from the mixer's audio callback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi_file.h"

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
  // tried. An empty `paths` searches the system's.
  static std::unique_ptr<MidiSynth> Create(int rate,
                                           const std::vector<std::string>& paths);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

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
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int font_ = -1;
  std::vector<MidiPreset> kept_;
};

}  // namespace plat
