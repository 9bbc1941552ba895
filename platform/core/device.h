// The seam between the platform layer and the machine: one real back end on
// SDL2 (sdl/) and one headless back end for tests (headless/). Each back end
// is a library of its own that defines ActiveDevice; the program links the
// SDL one, the tests the headless one. Nothing above this seam knows which.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Keyboard (by DirectInput scan code) and mouse as of the last pump.
struct InputState {
  bool keys[256] = {};
  int mouse_buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Called from the device's audio thread (SDL) or from the clock (headless)
// to fill `frames` interleaved stereo S16 frames at the device's rate.
using AudioCallback = void (*)(void* user, int16_t* out, int frames);

struct AudioSpec {
  int rate = 44100;
  int channels = 2;
};

// Without a call of the audio callback for this long the audio device is
// taken for lost.
constexpr uint64_t kAudioSilenceMicros = 1000000;

// What the sound code tells the device it did, for a device that keeps a log.
enum class Trace { kSoundPlay, kMidiStart, kMidiStop, kWait };

class Device {
 public:
  virtual ~Device() = default;

  // Window, display and input. false when the machine has no display; the
  // device is then closed again.
  virtual bool Open(const char* caption) = 0;
  virtual void Close() = 0;
  virtual void SetCaption(const char* caption) = 0;
  // Shows a 640 x 480 RGB565 picture, paced to the refresh rate.
  virtual void Present(const uint16_t* pixels) = 0;
  // Processes pending events into `input`; true once a quit was requested.
  // Blocks while the window is inactive.
  virtual bool Pump(InputState& input) = 0;
  // false while the window has lost the focus or is minimised.
  virtual bool Active() { return true; }
  // The video drivers the window shows through, as SDL names them: once open
  // the one in use, before that those it would try, comma-separated in order.
  // "" for a device that shows nothing on a desktop, of which any number of
  // copies may run.
  virtual const char* VideoDrivers() const { return ""; }
  // Takes in what happened to the window since the last look (focus,
  // minimising, a close) but no keys or buttons, which stay as the last pump
  // left them: for the clear and the present, which hold while inactive.
  virtual void NoticeWindowEvents() {}
  // Whether tunes are rendered through the synthesizer by default. A virtual
  // device keeps their time only, which spares each test the soundfont.
  virtual bool SynthesizesTunes() const { return true; }
  // A sound played, a tune started or stopped, a fixed wait: `name` is the
  // resource name ("" for a wait), `mode` the play mode or the milliseconds.
  // Does nothing on a device that keeps no log.
  virtual void Record(Trace, const char* /*name*/, int /*mode*/) {}

  // Monotonic microseconds: on the SDL device from system start, as the tick
  // count the game was written against; on the headless one virtual time.
  virtual uint64_t Micros() = 0;
  virtual void SleepMs(int ms) = 0;

  // Audio: false when no device could be opened (the game then runs silent).
  virtual bool OpenAudio(AudioCallback callback, void* user,
                         AudioSpec& obtained) = 0;
  virtual void CloseAudio() = 0;
  // Excludes the audio callback while the game thread changes mixer state.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
  // true once the opened audio device was removed, or its callbacks stopped
  // for longer than kAudioSilenceMicros.
  virtual bool AudioLost() { return false; }
};

// The device of the back end linked into the program.
Device& ActiveDevice();

}  // namespace plat
