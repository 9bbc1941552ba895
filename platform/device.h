// The seam between the platform layer and the machine: one real back end on
// SDL2 (device_sdl.cpp) and one headless back end for tests
// (device_headless.cpp). Nothing above this seam knows which one runs.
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
  // true for a device on the real desktop, where only one copy may run.
  virtual bool ExcludesOtherCopies() const { return false; }

  // Monotonic microseconds since the device was made.
  virtual uint64_t Micros() = 0;
  virtual void SleepMs(int ms) = 0;

  // Audio: false when no device could be opened (the game then runs silent).
  virtual bool OpenAudio(AudioCallback callback, void* user,
                         AudioSpec& obtained) = 0;
  virtual void CloseAudio() = 0;
  // Excludes the audio callback while the game thread changes mixer state.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
};

// The device in use; the SDL one unless a test installed the headless one.
Device& ActiveDevice();
void InstallDevice(Device* device);  // nullptr restores the SDL device

// True when this process is another copy of a running game. The first call
// that answers false takes a lock that ReleaseCopyLock gives back.
bool AnotherCopyRuns();
void ReleaseCopyLock();

}  // namespace plat
