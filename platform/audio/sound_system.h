// The sound module's side of the platform: the hooks that start-up, shutdown
// and the message pump call, and the few controls the tests use (loading from
// bytes instead of the embedded resources, asking for real MIDI synthesis).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// After the display is up: opens the audio device and the MIDI synthesizer.
// Without an audio device the game runs silent: every load answers -1, and so
// every play and every "is it playing" test.
void StartSound();
// Stops the music, frees every sound and tune, closes the audio device.
void ShutdownSound();
// Inside every PumpMessages: notices the end of a tune played once.
void PollSoundEvents();

struct SoundOptions {
  // Whether tunes go through FluidSynth. kDevice: as the device asks (the
  // SDL one does; the headless one keeps their time by the tempo map only).
  enum class Synthesis { kDevice, kOn, kOff };
  Synthesis synthesis = Synthesis::kDevice;
  // Soundfonts to try instead of the system's search; empty: the search.
  std::vector<std::string> soundfonts;
};
// Takes effect at the next StartSound.
void SetSoundOptions(const SoundOptions& options);

// LoadSoundResource and LoadMidiResource over bytes that are not embedded.
int LoadSoundFromMemory(const char* name, const uint8_t* data, size_t size);
int LoadMidiFromMemory(const char* name, const uint8_t* data, size_t size);

struct SoundClipInfo {
  int source_rate = 0;
  int64_t source_frames = 0;  // as decoded
  int64_t frames = 0;         // at the device's rate
  int rate = 0;               // the device's
};
// false for an invalid handle.
bool DescribeSoundClip(int sound, SoundClipInfo& info);
// The tune's length by its tempo map in microseconds, -1 for an invalid handle.
int64_t MidiTuneLength(int tune);
// true while tunes are rendered by a synthesizer with a soundfont.
bool MidiSynthesisRunning();

}  // namespace plat
