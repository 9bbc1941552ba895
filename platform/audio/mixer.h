// The one mixer on the audio device: every loaded sound with its single
// playing copy, and the tune of the moment, summed and saturated to 16 bits.
// Its state is shared with the device's audio callback: change it only while
// holding the device's audio lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "midi_file.h"
#include "midi_synth.h"

namespace plat {

struct Clip {
  std::string name;
  std::vector<int16_t> samples;  // mono, at the device's rate
  int source_rate = 0;
  int64_t source_frames = 0;
  // Playback, owned by the audio callback once started.
  bool playing = false;
  bool loop = false;
  size_t position = 0;
};

struct Tune {
  std::string name;
  MidiSong song;
  std::vector<int64_t> event_frames;  // each event's time at the device's rate
  int64_t length_frames = 0;
};

class Mixer {
 public:
  static constexpr int kChunk = 256;  // frames mixed at a time

  // The device's audio callback; `user` is the mixer.
  static void Callback(void* user, int16_t* out, int frames);

  std::vector<std::unique_ptr<Clip>> clips;
  // Renders the tunes when set; without it tunes only keep time.
  MidiSynth* synth = nullptr;

  void StartTune(const Tune* tune, bool loop);
  void StopTune();
  // A tune played once has reached its end (false while one plays or loops).
  bool TuneEnded() const { return tune_ended_; }

 private:
  void Mix(int16_t* out, int frames);
  void MixClips(int frames);
  void PlayTune(int frames);
  void RenderSynth(int at, int frames);

  const Tune* tune_ = nullptr;
  bool tune_loop_ = false;
  bool tune_ended_ = false;
  bool synth_reset_ = false;  // silence the synthesizer before the next events
  int64_t tune_position_ = 0;
  size_t next_event_ = 0;

  int32_t sum_[kChunk * 2] = {};
  float left_[kChunk] = {};
  float right_[kChunk] = {};
};

}  // namespace plat
