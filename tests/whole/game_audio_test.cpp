// The sound of a whole game won through the hidden round to the credits,
// mixed in the headless back end with the tunes synthesized by FluidSynth:
// no sample reaches full scale, and the voices and effects stand clearly
// above the music. The same game played with tunes that only keep time gives
// the voices and effects alone; the difference of the two mixes is the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game.h"
#include "one_game.h"
#include "sound_system.h"

namespace {

constexpr int kWindow = 1024;         // frames per level reading
constexpr double kSounding = 1e-3;    // a window quieter than -60 dBFS is silence
constexpr double kFullScale = 32768.0;

struct Mix {
  std::vector<int16_t> pcm;  // interleaved stereo
  bool synthesized = false;
};

Mix PlayWholeGame(plat::SoundOptions::Synthesis synthesis) {
  plat::SoundOptions sound;
  sound.synthesis = synthesis;
  plat::SetSoundOptions(sound);
  OneGame game;
  game.presses = [](int, int, int) { return 1 << 20; };  // the gauge fills: hidden round
  game.keep_audio = true;
  Mix mix;
  game.watch = [&] { mix.synthesized = plat::MidiSynthesisRunning(); };
  const PlayedGame played = PlayOneGame(game);
  EXPECT_EQ(played.scenes, WonThroughRound(5));
  mix.pcm = played.mixed;
  plat::SetSoundOptions({});
  return mix;
}

int FullScaleSamples(const std::vector<int16_t>& pcm) {
  return static_cast<int>(std::count_if(pcm.begin(), pcm.end(), [](int16_t v) {
    return v == INT16_MAX || v == INT16_MIN;
  }));
}

// The RMS level (relative to full scale) over the windows where the signal
// sounds; `signal(i)` is sample i of the interleaved stereo.
template <typename Signal>
double SoundingLevel(size_t samples, Signal signal) {
  double sum = 0;
  size_t counted = 0;
  for (size_t start = 0; start + 2 * kWindow <= samples; start += 2 * kWindow) {
    double window = 0;
    for (size_t i = start; i < start + 2 * kWindow; ++i) {
      const double v = signal(i) / kFullScale;
      window += v * v;
    }
    if (std::sqrt(window / (2 * kWindow)) < kSounding) continue;
    sum += window;
    counted += 2 * kWindow;
  }
  return counted == 0 ? 0 : std::sqrt(sum / static_cast<double>(counted));
}

double Decibels(double level) { return 20 * std::log10(level); }

TEST(GameAudio, WholeGameStaysUnderFullScaleWithVoicesAboveTheMusic) {
  const Mix all = PlayWholeGame(plat::SoundOptions::Synthesis::kOn);
  if (!all.synthesized) GTEST_SKIP() << "no General MIDI soundfont here";
  const Mix clips = PlayWholeGame(plat::SoundOptions::Synthesis::kOff);
  ASSERT_EQ(all.pcm.size(), clips.pcm.size()) << "the two games did not keep the same time";
  ASSERT_GT(all.pcm.size(), 60u * 44100 * 2);

  EXPECT_EQ(FullScaleSamples(all.pcm), 0);
  EXPECT_EQ(FullScaleSamples(clips.pcm), 0);

  const size_t n = all.pcm.size();
  const double voices = SoundingLevel(n, [&](size_t i) { return static_cast<double>(clips.pcm[i]); });
  const double music =
      SoundingLevel(n, [&](size_t i) { return static_cast<double>(all.pcm[i]) - static_cast<double>(clips.pcm[i]); });
  const double peak = *std::max_element(all.pcm.begin(), all.pcm.end(), [](int16_t a, int16_t b) {
    return std::abs(int{a}) < std::abs(int{b});
  });
  std::printf("voices and effects %.1f dBFS, music %.1f dBFS, difference %.1f dB, peak %.1f dBFS\n",
              Decibels(voices), Decibels(music), Decibels(voices / music),
              Decibels(std::abs(peak) / kFullScale));
  ASSERT_GT(music, 0);
  EXPECT_GE(Decibels(voices / music), 9.0);
}

}  // namespace
