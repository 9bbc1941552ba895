// Mixing for the audio callback: the sounds are added sample by sample, the
// tune's events are sent to the synthesizer at their frames (a loop goes on
// from the first frame with no gap) and the sum is saturated, not wrapped.
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

void Mixer::Callback(void* user, int16_t* out, int frames) {
  Mixer& mixer = *static_cast<Mixer*>(user);
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    mixer.Mix(out, n);
    out += n * 2;
    frames -= n;
  }
}

void Mixer::StartTune(const Tune* tune, bool loop) {
  tune_ = tune;
  tune_loop_ = loop;
  tune_ended_ = false;
  tune_position_ = 0;
  next_event_ = 0;
  synth_reset_ = true;
}

void Mixer::StopTune() {
  tune_ = nullptr;
  tune_ended_ = false;
  synth_reset_ = true;
}

void Mixer::Mix(int16_t* out, int frames) {
  std::fill(sum_, sum_ + frames * 2, 0);
  MixClips(frames);
  PlayTune(frames);
  for (int i = 0; i < frames * 2; ++i) {
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
  }
}

void Mixer::MixClips(int frames) {
  for (const std::unique_ptr<Clip>& owned : clips) {
    Clip& clip = *owned;
    if (!clip.playing) continue;
    int at = 0;
    while (at < frames && clip.playing) {
      const size_t left = clip.samples.size() - clip.position;
      const int n = static_cast<int>(std::min<size_t>(left, frames - at));
      const int16_t* from = clip.samples.data() + clip.position;
      for (int i = 0; i < n; ++i) {
        sum_[(at + i) * 2] += from[i];
        sum_[(at + i) * 2 + 1] += from[i];
      }
      at += n;
      clip.position += n;
      if (clip.position >= clip.samples.size()) {
        clip.position = 0;
        clip.playing = clip.loop;
      }
    }
  }
}

// Walks the tune's timeline over `frames`, sending each event at its frame;
// the synthesizer renders between events, and on past the tune's end for the
// release of its last notes.
void Mixer::PlayTune(int frames) {
  if (synth != nullptr && synth_reset_) synth->Reset();
  synth_reset_ = false;
  int done = 0;
  while (done < frames && tune_ != nullptr) {
    const Tune& tune = *tune_;
    while (next_event_ < tune.song.events.size() &&
           tune.event_frames[next_event_] <= tune_position_) {
      if (synth != nullptr) synth->Send(tune.song.events[next_event_], tune.song.sysex.data());
      ++next_event_;
    }
    if (tune_position_ >= tune.length_frames) {
      if (tune_loop_ && tune.length_frames > 0) {
        tune_position_ = 0;
        next_event_ = 0;
        continue;
      }
      tune_ = nullptr;
      tune_ended_ = true;
      break;
    }
    int64_t until = tune.length_frames;
    if (next_event_ < tune.song.events.size()) {
      until = std::min(until, tune.event_frames[next_event_]);
    }
    const int n = static_cast<int>(std::min<int64_t>(until - tune_position_, frames - done));
    RenderSynth(done, n);
    tune_position_ += n;
    done += n;
  }
  if (done < frames) RenderSynth(done, frames - done);
}

void Mixer::RenderSynth(int at, int frames) {
  if (synth == nullptr || frames <= 0) return;
  if (tune_ == nullptr && synth->Idle()) return;
  synth->Render(left_ + at, right_ + at, frames);
  for (int i = 0; i < frames; ++i) {
    sum_[(at + i) * 2] += static_cast<int32_t>(std::lrint(left_[at + i] * INT16_MAX));
    sum_[(at + i) * 2 + 1] += static_cast<int32_t>(std::lrint(right_[at + i] * INT16_MAX));
  }
}

}  // namespace plat
