// The headless back end: a virtual clock that moves only when the game waits
// (a present, a sleep, a little per clock reading), scripted input, a log of
// what was shown and played, and audio mixed in virtual time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "device.h"
#include "headless.h"
#include "sound_system.h"
#include "surface.h"

namespace {

constexpr uint64_t kMicrosPerRead = 5;  // so a spin on the clock always ends
constexpr int kAudioRate = 44100;
constexpr int kAudioChunkFrames = 1024;
constexpr uint64_t kMaxAudioJumpFrames = 60ull * kAudioRate;
// Clock readings render audio only once this much is due, to keep spins cheap.
constexpr uint64_t kAudioFramesPerRead = 256;

struct HeadlessState {
  headless::Options options;
  uint64_t clock = 0;  // virtual microseconds since Install
  uint32_t offset_ms = 0;
  plat::InputState input;
  bool quit = false;
  bool active = true;
  std::function<void(int)> on_pump;
  std::function<void(int, const uint16_t*)> on_present;
  std::vector<headless::Event> log;
  int presents = 0;
  std::vector<uint16_t> last_frame;
  std::vector<std::vector<uint16_t>> frames;

  plat::AudioCallback audio = nullptr;
  void* audio_user = nullptr;
  uint64_t audio_start = 0;     // clock when the audio was opened
  uint64_t audio_frames = 0;    // frames mixed since then
  int audio_locks = 0;
  bool mixing = false;  // a callback that reads the clock must not re-enter
  bool audio_removed = false;  // the device was unplugged
  bool audio_stalled = false;  // its callbacks no longer come
  uint64_t audio_stall_start = 0;
  int16_t audio_chunk[kAudioChunkFrames * 2] = {};
  std::vector<int16_t> mixed;
};

std::unique_ptr<HeadlessState> state;

// Mixes the sample frames due by the clock, unless the game holds the lock.
void RenderAudio(uint64_t min_frames) {
  HeadlessState& s = *state;
  if (s.audio == nullptr || s.audio_locks > 0 || s.mixing || s.audio_stalled) return;
  const uint64_t due = (s.clock - s.audio_start) * kAudioRate / 1000000;
  if (due < s.audio_frames + min_frames) return;
  // A long jump of the clock mixes only its last minute.
  if (due - s.audio_frames > kMaxAudioJumpFrames) s.audio_frames = due - kMaxAudioJumpFrames;
  s.mixing = true;
  while (s.audio_frames < due) {
    const int n = static_cast<int>(std::min<uint64_t>(due - s.audio_frames, kAudioChunkFrames));
    std::fill(s.audio_chunk, s.audio_chunk + 2 * n, int16_t{0});
    s.audio(s.audio_user, s.audio_chunk, n);
    if (s.options.keep_audio) s.mixed.insert(s.mixed.end(), s.audio_chunk, s.audio_chunk + 2 * n);
    s.audio_frames += static_cast<uint64_t>(n);
  }
  s.mixing = false;
}

void Advance(uint64_t micros) {
  state->clock += micros;
  RenderAudio(1);
}

void AddEvent(headless::Event::Kind kind, const char* name, int mode) {
  state->log.push_back({kind, state->clock, name != nullptr ? name : "", mode});
}

headless::Event::Kind KindOf(plat::Trace trace) {
  switch (trace) {
    case plat::Trace::kSoundPlay: return headless::Event::kSoundPlay;
    case plat::Trace::kMidiStart: return headless::Event::kMidiStart;
    case plat::Trace::kMidiStop: return headless::Event::kMidiStop;
    case plat::Trace::kWait: break;
  }
  return headless::Event::kWait;
}

class HeadlessDevice final : public plat::Device {
 public:
  bool Open(const char*) override { return !state->options.fail_display; }
  void Close() override {}
  void SetCaption(const char*) override {}

  void Present(const uint16_t* pixels) override {
    HeadlessState& s = *state;
    // On to the next refresh boundary, as a flip at the vertical blank.
    const uint64_t hz = static_cast<uint64_t>(std::max(s.options.refresh_hz, 1));
    const uint64_t k = s.clock * hz / 1000000 + 1;
    const uint64_t vblank = (k * 1000000 + hz - 1) / hz;
    Advance(vblank - s.clock);
    AddEvent(headless::Event::kPresent, "", 0);
    if (s.options.keep_last_frame || s.options.keep_frames) {
      const size_t count = static_cast<size_t>(plat::kScreenWidth) * plat::kScreenHeight;
      s.last_frame.assign(pixels, pixels + count);
      if (s.options.keep_frames) s.frames.push_back(s.last_frame);
    }
    const int index = s.presents++;
    if (s.on_present) s.on_present(index, pixels);
  }

  bool Pump(plat::InputState& input) override {
    HeadlessState& s = *state;
    if (s.on_pump) s.on_pump(s.presents);
    // Switched away, the pump waits for the return while the clock runs on.
    while (!s.active && !s.quit) {
      Advance(1000);
      if (s.on_pump) s.on_pump(s.presents);
    }
    input = s.input;
    return s.quit;
  }

  bool Active() override { return state->active; }
  bool SynthesizesTunes() const override { return false; }
  void Record(plat::Trace trace, const char* name, int mode) override {
    if (state) AddEvent(KindOf(trace), name, mode);
  }

  uint64_t Micros() override {
    state->clock += kMicrosPerRead;
    RenderAudio(kAudioFramesPerRead);
    return state->clock + uint64_t{state->offset_ms} * 1000;
  }

  void SleepMs(int ms) override {
    if (ms > 0) Advance(static_cast<uint64_t>(ms) * 1000);
  }

  bool OpenAudio(plat::AudioCallback callback, void* user,
                 plat::AudioSpec& obtained) override {
    HeadlessState& s = *state;
    if (s.options.fail_audio || callback == nullptr) return false;
    s.audio = callback;
    s.audio_user = user;
    s.audio_start = s.clock;
    s.audio_frames = 0;
    s.audio_locks = 0;
    s.audio_removed = s.audio_stalled = false;
    s.mixed.clear();
    obtained.rate = kAudioRate;
    obtained.channels = 2;
    return true;
  }

  void CloseAudio() override {
    state->audio = nullptr;
    state->audio_user = nullptr;
  }
  bool AudioLost() override {
    const HeadlessState& s = *state;
    if (s.audio == nullptr) return false;
    return s.audio_removed ||
           (s.audio_stalled && s.clock - s.audio_stall_start > plat::kAudioSilenceMicros);
  }
  void LockAudio() override { ++state->audio_locks; }
  void UnlockAudio() override {
    if (state->audio_locks > 0) --state->audio_locks;
  }
};

HeadlessDevice device;

}  // namespace

namespace plat {

// The tests' device: this back end is what the tests link.
Device& ActiveDevice() { return device; }

}  // namespace plat

namespace headless {

void Install(const Options& options) {
  state = std::make_unique<HeadlessState>();
  state->options = options;
}

void Uninstall() { state.reset(); }

void SetRefreshRate(int hz) {
  if (state && hz > 0) state->options.refresh_hz = hz;
}

uint64_t NowMicros() { return state ? state->clock : 0; }

uint32_t NowMillis() {
  if (!state) return 0;
  return static_cast<uint32_t>(state->clock / 1000 + state->offset_ms);
}

void AdvanceMillis(uint32_t ms) {
  if (state) Advance(uint64_t{ms} * 1000);
}

void SetClockOffset(uint32_t start_ms) {
  if (state) state->offset_ms = start_ms;
}

void LoseAudio(AudioLoss loss) {
  if (!state) return;
  if (loss == AudioLoss::kRemoved) state->audio_removed = true;
  if (!state->audio_stalled) state->audio_stall_start = state->clock;
  state->audio_stalled = true;
}

void SetKey(int scan_code, bool down) {
  if (state && scan_code >= 0 && scan_code < 256) state->input.keys[scan_code] = down;
}

void SetMouse(int buttons) {
  if (state) state->input.mouse_buttons = buttons;
}

void RequestQuit() {
  if (state) state->quit = true;
}

void SetActive(bool active) {
  if (state) state->active = active;
}

void OnPump(std::function<void(int presents)> hook) {
  if (state) state->on_pump = std::move(hook);
}

void OnPresent(std::function<void(int index, const uint16_t* pixels)> hook) {
  if (state) state->on_present = std::move(hook);
}

const std::vector<Event>& Log() {
  static const std::vector<Event> none;
  return state ? state->log : none;
}

void ClearLog() {
  if (state) state->log.clear();
}

int PresentCount() { return state ? state->presents : 0; }

const std::vector<uint16_t>& LastFrame() {
  static const std::vector<uint16_t> none;
  if (!state) return none;
  if (!state->options.keep_last_frame && !state->options.keep_frames) {
    // An empty picture would compare equal to another empty one and let a
    // test pass that looked at nothing.
    std::fputs("headless::LastFrame: install with keep_last_frame\n", stderr);
    std::abort();
  }
  return state->last_frame;
}

const std::vector<std::vector<uint16_t>>& Frames() {
  static const std::vector<std::vector<uint16_t>> none;
  return state ? state->frames : none;
}

const std::vector<int16_t>& MixedAudio() {
  static const std::vector<int16_t> none;
  return state ? state->mixed : none;
}

uint64_t MixedFrames() { return state ? state->audio_frames : 0; }

Handles CountHandles() {
  // Handles are handed out in order and never given back before shutdown, so
  // the first that answers "invalid" is the count.
  Handles h;
  while (plat::FindImage(h.images + 1) != nullptr) ++h.images;
  plat::SoundClipInfo info;
  while (plat::DescribeSoundClip(h.sounds, info)) ++h.sounds;
  while (plat::MidiTuneLength(h.tunes) >= 0) ++h.tunes;
  return h;
}

std::vector<uint16_t> ImagePixels(int handle) {
  const plat::Surface* image = plat::FindImage(handle);
  return image != nullptr ? image->pixels : std::vector<uint16_t>{};
}

}  // namespace headless
