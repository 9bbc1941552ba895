// What music adds to start-up: the sound system started and the game's whole
// set of sounds and tunes loaded, once with the title tune started through
// FluidSynth and its first 20 ms rendered, once with tunes that only keep time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "headless.h"
#include "platform.h"
#include "sound_system.h"

namespace {

void LoadCatalogue(int& title) {
  char name[16];
  for (int n = 1; n <= 11; ++n) {
    std::snprintf(name, sizeof name, "SOUND%d", n);
    LoadSoundResource(name, "WAVE", 1);
  }
  for (int n = 1; n <= 42; ++n) {
    std::snprintf(name, sizeof name, "VOICE%d", n);
    LoadSoundResource(name, "WAVE", 1);
  }
  for (int n = 1; n <= 8; ++n) {
    std::snprintf(name, sizeof name, "MUSIC%d", n);
    const int tune = LoadMidiResource(name, "MIDI");
    if (n == 1) title = tune;
  }
}

void StartSoundAndTitleTune(benchmark::State& state, plat::SoundOptions::Synthesis synthesis) {
  plat::SoundOptions options;
  options.synthesis = synthesis;
  plat::SetSoundOptions(options);
  for (auto _ : state) {
    headless::Install();
    if (StartPlatform() != 0) {
      state.SkipWithError("the platform did not start");
      break;
    }
    int title = -1;
    LoadCatalogue(title);
    StartMidiTune(title, kPlayLoop);
    headless::AdvanceMillis(20);
    state.PauseTiming();
    if (synthesis == plat::SoundOptions::Synthesis::kOn && !plat::MidiSynthesisRunning()) {
      state.SkipWithError("no soundfont loaded");
    }
    ShutdownPlatform();
    headless::Uninstall();
    state.ResumeTiming();
  }
  plat::SetSoundOptions({});
}

void BM_StartWithoutMusic(benchmark::State& state) {
  StartSoundAndTitleTune(state, plat::SoundOptions::Synthesis::kOff);
}
void BM_StartWithMusic(benchmark::State& state) {
  StartSoundAndTitleTune(state, plat::SoundOptions::Synthesis::kOn);
}

BENCHMARK(BM_StartWithoutMusic)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartWithMusic)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
