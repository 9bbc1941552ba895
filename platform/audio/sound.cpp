// Sound effects, voices and MIDI tunes for the game: loading from the
// embedded resources, playback through the mixer, and the sound system's
// start and end, which the platform's start-up and shutdown call.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "device.h"
#include "midi_file.h"
#include "midi_synth.h"
#include "mixer.h"
#include "platform.h"
#include "resource_table.h"
#include "sound_system.h"
#include "wave_decode.h"

namespace plat {
namespace {

class AudioLock {
 public:
  explicit AudioLock(Device& device) : device_(device) { device_.LockAudio(); }
  ~AudioLock() { device_.UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  Device& device_;
};

// Decodes the embedded sounds on a thread of its own, in the order they were
// loaded, so start-up goes on while they decode. A load checks the headers at
// once (a resource that is no WAVE still answers -1); the samples are waited
// for on the sound's first use. The embedded bytes live as long as the program.
class BackgroundDecoder {
 public:
  explicit BackgroundDecoder(int rate) : rate_(rate) {}
  ~BackgroundDecoder() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  void Add(Clip* clip, const uint8_t* data, size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({clip, data, size});
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }
  // Returns once `clip` is decoded (at once for one that never was queued).
  void Await(const Clip* clip) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !Queued(clip); });
  }

 private:
  struct Job {
    Clip* clip;
    const uint8_t* data;
    size_t size;
  };
  bool Queued(const Clip* clip) const {
    if (busy_ == clip) return true;
    for (const Job& job : queue_) {
      if (job.clip == clip) return true;
    }
    return false;
  }
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      const Job job = queue_.front();
      queue_.pop_front();
      busy_ = job.clip;
      lock.unlock();
      Fill(*job.clip, DecodeWave(job.data, job.size, rate_));
      lock.lock();
      busy_ = nullptr;
      done_.notify_all();
    }
  }
  // A sound whose coded data turns out damaged stays empty and plays nothing.
  static void Fill(Clip& clip, std::optional<DecodedWave> wave) {
    if (!wave) return;
    clip.samples = std::move(wave->samples);
    clip.source_rate = wave->source_rate;
    clip.source_frames = wave->source_frames;
    clip.frames = wave->frames;
  }

  const int rate_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> queue_;
  const Clip* busy_ = nullptr;
  bool stopping_ = false;
  std::thread worker_;
};

struct SoundSystem {
  Device* device = nullptr;
  int rate = 0;
  Mixer mixer;
  // Null when synthesis is off or no soundfont loaded: tunes then keep their
  // time silently, so the waits built on them last as long as with music.
  // Read only through Synth(), which waits for the soundfont's load.
  std::unique_ptr<MidiSynth> synth;
  // Loads the soundfont while the window's first frames are drawn: the intro
  // plays no tune. Joined before anything reads `synth`.
  std::thread synth_start;
  std::vector<std::unique_ptr<Tune>> tunes;
  // The tunes' songs, as the soundfont's cut takes them; kept beside the
  // tunes so that starting a tune builds no list.
  std::vector<const MidiSong*> songs;
  // The tune started last, until its end is noticed or it is stopped.
  int current_tune = -1;
  // Last, so it stops before the sounds it fills are freed.
  std::unique_ptr<BackgroundDecoder> decoder;
};

SoundOptions options;
std::unique_ptr<SoundSystem> sound;  // null while no sound system runs

// The synthesizer once its soundfont has loaded (null without one), handed
// to the mixer the first time it is asked for.
MidiSynth* Synth() {
  if (sound->synth_start.joinable()) {
    sound->synth_start.join();
    AudioLock lock(*sound->device);
    sound->mixer.synth = sound->synth.get();
  }
  return sound->synth.get();
}

// The sound list changes only on this thread, so reading it needs no lock.
// The sound comes back decoded.
Clip* FindClip(int handle) {
  if (!sound || handle < 0 || handle >= static_cast<int>(sound->mixer.clips.size())) {
    return nullptr;
  }
  Clip* clip = sound->mixer.clips[handle].get();
  if (sound->decoder) sound->decoder->Await(clip);
  return clip;
}

int AddClip(std::unique_ptr<Clip> clip) {
  AudioLock lock(*sound->device);
  sound->mixer.clips.push_back(std::move(clip));
  return static_cast<int>(sound->mixer.clips.size()) - 1;
}

// An embedded sound: checked now, decoded in the background.
int LoadEmbeddedSound(const char* name, const uint8_t* data, size_t size) {
  if (!ProbeWave(data, size, sound->rate)) return -1;
  auto clip = std::make_unique<Clip>();
  clip->name = name;
  if (!sound->decoder) sound->decoder = std::make_unique<BackgroundDecoder>(sound->rate);
  sound->decoder->Add(clip.get(), data, size);
  return AddClip(std::move(clip));
}

Tune* FindTune(int handle) {
  if (!sound || handle < 0 || handle >= static_cast<int>(sound->tunes.size())) {
    return nullptr;
  }
  return sound->tunes[handle].get();
}

bool ClipPlaying(Clip& clip) {
  AudioLock lock(*sound->device);
  return clip.playing;
}

// Holds the game until the sound has ended, processing messages meanwhile;
// a quit request ends the wait, and so does the loss of the audio device,
// which takes the sound with it.
void WaitForClip(int handle) {
  Device& device = *sound->device;
  for (Clip* clip = FindClip(handle); clip != nullptr && ClipPlaying(*clip);
       clip = FindClip(handle)) {
    if (PumpMessages() != 0) return;
    device.SleepMs(1);
  }
}

// An audio device lost under the game (unplugged, or its callbacks stopped)
// leaves the sound system as if it had never started: every sound and tune
// answers -1 from then on, so no play or wait on a tune waits for it.
void DropLostAudio() {
  if (sound && sound->device->AudioLost()) ShutdownSound();
}

bool WantSynthesis(const Device& device) {
  switch (options.synthesis) {
    case SoundOptions::Synthesis::kOn: return true;
    case SoundOptions::Synthesis::kOff: return false;
    case SoundOptions::Synthesis::kDevice: break;
  }
  return device.SynthesizesTunes();
}

}  // namespace

void StartSound() {
  if (sound) return;
  Device& device = ActiveDevice();
  auto system = std::make_unique<SoundSystem>();
  system->device = &device;
  AudioSpec obtained;
  if (!device.OpenAudio(&Mixer::Callback, &system->mixer, obtained)) return;
  system->rate = obtained.rate;
  system->mixer.rate = obtained.rate;
  if (WantSynthesis(device)) {
    SoundSystem* s = system.get();
    s->synth_start = std::thread(
        [s, fonts = options.soundfonts] { s->synth = MidiSynth::Create(s->rate, fonts); });
  }
  sound = std::move(system);
}

void ShutdownSound() {
  if (!sound) return;
  Synth();
  sound->decoder.reset();
  sound->device->CloseAudio();
  sound.reset();
}

void PollSoundEvents() {
  DropLostAudio();
  if (!sound || sound->current_tune < 0) return;
  bool ended;
  {
    AudioLock lock(*sound->device);
    ended = sound->mixer.TuneEnded();
  }
  if (ended) sound->current_tune = -1;
}

void SetSoundOptions(const SoundOptions& new_options) { options = new_options; }

int LoadSoundFromMemory(const char* name, const uint8_t* data, size_t size) {
  if (!sound || name == nullptr) return -1;
  std::optional<DecodedWave> wave = DecodeWave(data, size, sound->rate);
  if (!wave) return -1;
  auto clip = std::make_unique<Clip>();
  clip->name = name;
  clip->samples = std::move(wave->samples);
  clip->source_rate = wave->source_rate;
  clip->source_frames = wave->source_frames;
  clip->frames = wave->frames;
  return AddClip(std::move(clip));
}

int LoadMidiFromMemory(const char* name, const uint8_t* data, size_t size) {
  if (!sound || name == nullptr) return -1;
  std::optional<MidiSong> song = ParseMidiFile(data, size);
  if (!song) return -1;
  auto tune = std::make_unique<Tune>();
  tune->name = name;
  auto frame_of = [](int64_t micros) {
    return (micros * sound->rate + 500000) / 1000000;
  };
  tune->event_frames.reserve(song->events.size());
  for (const MidiEvent& e : song->events) tune->event_frames.push_back(frame_of(e.micros));
  tune->length_frames = frame_of(song->length_micros);
  tune->song = std::move(*song);
  sound->songs.push_back(&tune->song);
  sound->tunes.push_back(std::move(tune));
  return static_cast<int>(sound->tunes.size()) - 1;
}

bool DescribeSoundClip(int handle, SoundClipInfo& info) {
  const Clip* clip = FindClip(handle);
  if (clip == nullptr) return false;
  info.source_rate = clip->source_rate;
  info.source_frames = clip->source_frames;
  info.frames = clip->frames;
  info.rate = sound->rate;
  return true;
}

int64_t MidiTuneLength(int handle) {
  const Tune* tune = FindTune(handle);
  return tune != nullptr ? tune->song.length_micros : -1;
}

bool MidiSynthesisRunning() { return sound && Synth() != nullptr; }

}  // namespace plat

using plat::sound;

int SelectMidiEngine(int) { return 0; }  // one engine: FluidSynth

int LoadSoundResource(const char* name, const char* type, int copies) {
  if (!sound || copies < 1) return -1;  // any count gives the one copy the game uses
  unsigned int size = 0;
  const unsigned char* data = plat::FindEmbedded(name, type, &size);
  if (data == nullptr) return -1;
  return plat::LoadEmbeddedSound(name, data, size);
}

int PlaySoundClip(int handle, int mode, int from_start) {
  plat::Clip* clip = plat::FindClip(handle);
  if (clip == nullptr) return -1;
  if (mode != kPlayWait && mode != kPlayBackground && mode != kPlayLoop) return -1;
  sound->device->Record(plat::Trace::kSoundPlay, clip->name.c_str(), mode);
  if (clip->frames <= 0) return 0;  // its data could not be decoded: silence
  {
    plat::AudioLock lock(*sound->device);
    if (from_start) clip->position = 0;
    clip->playing = true;
    clip->loop = mode == kPlayLoop;
  }
  if (mode == kPlayWait) plat::WaitForClip(handle);
  return 0;
}

int IsSoundClipPlaying(int handle) {
  plat::Clip* clip = plat::FindClip(handle);
  if (clip == nullptr) return -1;
  return plat::ClipPlaying(*clip) ? 1 : 0;
}

int LoadMidiResource(const char* name, const char* type) {
  if (!sound) return -1;
  unsigned int size = 0;
  const unsigned char* data = plat::FindEmbedded(name, type, &size);
  if (data == nullptr) return -1;
  return plat::LoadMidiFromMemory(name, data, size);
}

int StartMidiTune(int handle, int mode) {
  const plat::Tune* tune = plat::FindTune(handle);
  if (tune == nullptr) return -1;
  if (mode != kPlayBackground && mode != kPlayLoop) return -1;
  if (plat::MidiSynth* synth = plat::Synth()) {
    synth->Cover(sound->songs);
    synth->KeepOnly(tune->song.presets);
  }
  {
    plat::AudioLock lock(*sound->device);
    sound->mixer.StartTune(tune, mode == kPlayLoop);
  }
  sound->current_tune = handle;
  sound->device->Record(plat::Trace::kMidiStart, tune->name.c_str(), mode);
  return 0;
}

int StopMidiTune(int handle) {
  const plat::Tune* tune = plat::FindTune(handle);
  if (tune == nullptr) return -1;
  sound->device->Record(plat::Trace::kMidiStop, tune->name.c_str(), 0);
  if (sound->current_tune == handle) {
    plat::AudioLock lock(*sound->device);
    sound->mixer.StopTune();
    sound->current_tune = -1;
  }
  return 0;
}

int IsMidiTunePlaying(int handle) {
  const plat::Tune* tune = plat::FindTune(handle);
  if (tune == nullptr) return -1;
  return sound->current_tune == handle ? 1 : 0;
}
