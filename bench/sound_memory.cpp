// What the sound system holds in memory: the resident size after each stage
// of its start (the synthesizer with its soundfont, every sound, every tune
// with the instruments it pins, a second of each tune rendered), in the
// headless back end with FluidSynth on. Prints "STAGE KiB" lines, the growth
// over the stage before.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "headless.h"
#include "platform.h"
#include "sound_system.h"

namespace {

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

long last = 0;
void Stage(const char* name) {
  const long now = ResidentKib();
  std::printf("%s %ld\n", name, now - last);
  last = now;
}

}  // namespace

int main() {
  plat::SoundOptions options;
  options.synthesis = plat::SoundOptions::Synthesis::kOn;
  plat::SetSoundOptions(options);
  headless::Install();
  Stage("before_start");
  if (StartPlatform() != 0) return 1;
  if (!plat::MidiSynthesisRunning()) return 1;
  Stage("platform_and_soundfont");
  char name[16];
  for (int n = 1; n <= 11; ++n) {
    std::snprintf(name, sizeof name, "SOUND%d", n);
    PlaySoundClip(LoadSoundResource(name, "WAVE", 1), kPlayBackground, 1);
  }
  for (int n = 1; n <= 42; ++n) {
    std::snprintf(name, sizeof name, "VOICE%d", n);
    PlaySoundClip(LoadSoundResource(name, "WAVE", 1), kPlayBackground, 1);
  }
  Stage("sounds");
  int tunes[8];
  for (int n = 1; n <= 8; ++n) {
    std::snprintf(name, sizeof name, "MUSIC%d", n);
    tunes[n - 1] = LoadMidiResource(name, "MIDI");
  }
  Stage("tunes_and_their_instruments");
  for (int tune : tunes) {
    StartMidiTune(tune, kPlayBackground);
    headless::AdvanceMillis(1000);
  }
  Stage("each_tune_played_1s");
  ShutdownPlatform();
  headless::Uninstall();
  return 0;
}
