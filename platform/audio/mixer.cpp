// Mixing for the audio callback: the sounds are converted to the device's
// rate and added sample by sample, the tune's events are sent to the
// synthesizer at their frames (a loop goes on from the first frame with no
// gap) and the sum goes through a soft limiter.
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

// Catmull-Rom interpolation between the source samples: smooth enough for
// voices and effects raised from 8 or 22 kHz. Output frame i stands at source
// position i * from / to, so a sound lasts round(n * to / from) frames.
int16_t ClipSampleAt(const Clip& clip, int64_t frame, int rate) {
  const int from = clip.source_rate;
  const int64_t count = static_cast<int64_t>(clip.samples.size());
  if (from == rate) return clip.samples[static_cast<size_t>(frame)];
  auto at = [&](int64_t i) {
    return static_cast<float>(
        clip.samples[static_cast<size_t>(std::clamp<int64_t>(i, 0, count - 1))]);
  };
  const int64_t scaled = frame * from;
  const int64_t k = scaled / rate;
  const float t = static_cast<float>(scaled % rate) / static_cast<float>(rate);
  const float p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
  const float v = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 +
                                                 t * (3 * (p1 - p2) + p3 - p0)));
  return static_cast<int16_t>(std::clamp(std::lrint(v), long{INT16_MIN}, long{INT16_MAX}));
}

int16_t LimitSample(int32_t sum) {
  const int32_t magnitude = std::abs(sum);
  if (magnitude <= kLimiterKnee) return static_cast<int16_t>(sum);
  constexpr float kRange = kLimiterCeiling - kLimiterKnee;
  const float over = static_cast<float>(magnitude - kLimiterKnee) / kRange;
  const auto bent = static_cast<int32_t>(kLimiterKnee + kRange * std::tanh(over));
  return static_cast<int16_t>(sum < 0 ? -bent : bent);
}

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
    out[i] = LimitSample(sum_[i]);
  }
}

void Mixer::MixClips(int frames) {
  for (const std::unique_ptr<Clip>& owned : clips) {
    Clip& clip = *owned;
    if (!clip.playing || clip.frames <= 0) continue;
    int at = 0;
    while (at < frames && clip.playing) {
      const int n = static_cast<int>(std::min<int64_t>(clip.frames - clip.position, frames - at));
      for (int i = 0; i < n; ++i) {
        const int16_t v = ClipSampleAt(clip, clip.position + i, rate);
        sum_[(at + i) * 2] += v;
        sum_[(at + i) * 2 + 1] += v;
      }
      at += n;
      clip.position += n;
      if (clip.position >= clip.frames) {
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
  if (synth != nullptr && synth_reset_) {
    static const std::vector<MidiPreset> kNone;
    synth->Reset(tune_ != nullptr ? tune_->song.presets : kNone);
  }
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
