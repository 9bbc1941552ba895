// The one mixer on the audio device: every loaded sound with its single
// playing copy, and the tune of the moment, summed and brought under full
// scale by a soft limiter.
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
  // Mono at the sound's own rate, converted to the device's while mixing.
  std::vector<int16_t> samples;
  int source_rate = 0;
  int64_t source_frames = 0;
  int64_t frames = 0;  // its length at the device's rate
  // Playback, owned by the audio callback once started.
  bool playing = false;
  bool loop = false;
  int64_t position = 0;  // in frames at the device's rate
};

// The sound's sample at `frame` of its length at `rate`.
int16_t ClipSampleAt(const Clip& clip, int64_t frame, int rate);

// Below the knee a sum passes unchanged; above it, it bends smoothly toward a
// ceiling short of full scale, so loud overlaps neither wrap nor click.
constexpr int32_t kLimiterKnee = 24576;
constexpr int32_t kLimiterCeiling = 32000;
int16_t LimitSample(int32_t sum);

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
  int rate = 44100;  // the device's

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
