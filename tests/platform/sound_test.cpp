// Sound effects and voices in the headless back end: every WAVE kind the game
// ships decodes to its length and rate, damaged files are refused, and
// playback (restart, blocking, overlap, no device) follows virtual time and
// shows in the mixed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "device.h"
#include "headless.h"
#include "mixer.h"
#include "resource_table.h"
#include "wave_decode.h"
#include "platform.h"
#include "sound_fixtures.h"
#include "sound_system.h"

namespace {

constexpr int kDeviceRate = 44100;  // the headless device's

class SoundTest : public ::testing::Test {
 protected:
  void Start(headless::Options options = {}) {
    options.keep_audio = true;
    headless::Install(options);
    ASSERT_EQ(StartPlatform(), 0);
  }
  void TearDown() override {
    ShutdownPlatform();
    headless::Uninstall();
  }
  static int Load(const char* name, const std::vector<uint8_t>& bytes) {
    return plat::LoadSoundFromMemory(name, bytes.data(), bytes.size());
  }
  // The largest magnitude of the mixed output between two frames.
  static int Peak(uint64_t from, uint64_t to) {
    const std::vector<int16_t>& mixed = headless::MixedAudio();
    int peak = 0;
    for (uint64_t i = from * 2; i < to * 2 && i < mixed.size(); ++i) {
      peak = std::max(peak, std::abs(int{mixed[i]}));
    }
    return peak;
  }
};

std::vector<uint8_t> U8Wave(int rate, const std::vector<int16_t>& samples) {
  return fixture::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, rate, samples);
}

enum class Kind { kGsm, kMp3, kPcm8 };
enum class Fact { kAsWritten, kNone, kAdded };

struct WaveCase {
  const char* label;
  Kind kind;
  int rate;
  Fact fact;
  int slack;  // frames the decoder may add (whole codec blocks without "fact")
};

// Keeps the test list readable: the label, not the struct's bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.label; }

std::vector<uint8_t> MakeWave(const WaveCase& c, const std::vector<int16_t>& samples) {
  switch (c.kind) {
    case Kind::kGsm: {
      std::vector<uint8_t> wave =
          fixture::Encode(SF_FORMAT_WAV | SF_FORMAT_GSM610, c.rate, samples);
      return c.fact == Fact::kNone ? fixture::Rechunk(wave, "fact") : wave;
    }
    case Kind::kMp3:
      return fixture::Mp3Wave(c.rate, samples, c.fact != Fact::kNone);
    case Kind::kPcm8: {
      std::vector<uint8_t> wave = U8Wave(c.rate, samples);
      return c.fact == Fact::kAdded ? fixture::Rechunk(wave, nullptr, samples.size()) : wave;
    }
  }
  return {};
}

class WaveKinds : public SoundTest, public ::testing::WithParamInterface<WaveCase> {};

// Each kind decodes to the frames encoded, converted to the device's rate, and
// a blocking play holds the game for exactly that long while it sounds.
TEST_P(WaveKinds, DecodesToItsLengthAndPlaysForIt) {
  const WaveCase& c = GetParam();
  Start();
  const int frames = c.rate / 4;  // a quarter of a second
  const std::vector<uint8_t> wave = MakeWave(c, fixture::Tone(frames, c.rate));
  ASSERT_FALSE(wave.empty());
  const int sound = Load("TONE", wave);
  ASSERT_GE(sound, 0);

  plat::SoundClipInfo info;
  ASSERT_TRUE(plat::DescribeSoundClip(sound, info));
  EXPECT_EQ(info.source_rate, c.rate);
  EXPECT_GE(info.source_frames, frames);
  EXPECT_LE(info.source_frames, frames + c.slack);
  EXPECT_EQ(info.rate, kDeviceRate);
  const int64_t expected =
      (info.source_frames * kDeviceRate + c.rate / 2) / c.rate;
  EXPECT_EQ(info.frames, expected);

  const uint64_t start_us = headless::NowMicros();
  const uint64_t start_frame = headless::MixedFrames();
  EXPECT_EQ(PlaySoundClip(sound, kPlayWait, 1), 0);
  const uint64_t waited_us = headless::NowMicros() - start_us;
  const uint64_t length_us = static_cast<uint64_t>(info.frames) * 1000000 / kDeviceRate;
  EXPECT_GE(waited_us, length_us);
  EXPECT_LE(waited_us, length_us + 2000);
  EXPECT_EQ(IsSoundClipPlaying(sound), 0);

  // The tone is heard in the middle and up to the end of what was encoded,
  // and nothing after.
  const uint64_t mid = start_frame + static_cast<uint64_t>(info.frames) / 2;
  EXPECT_GT(Peak(mid - 2000, mid + 2000), 6000);
  const uint64_t end = start_frame + static_cast<uint64_t>(frames) * kDeviceRate / c.rate - 100;
  EXPECT_GT(Peak(end - 441, end), 6000);
  headless::AdvanceMillis(50);
  const uint64_t after = headless::MixedFrames();
  EXPECT_EQ(Peak(after - 1000, after), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WaveKinds,
    ::testing::Values(WaveCase{"gsm_44100", Kind::kGsm, 44100, Fact::kAsWritten, 0},
                      WaveCase{"gsm_22050", Kind::kGsm, 22050, Fact::kAsWritten, 0},
                      WaveCase{"gsm_44100_no_fact", Kind::kGsm, 44100, Fact::kNone, 640},
                      WaveCase{"mp3_22050", Kind::kMp3, 22050, Fact::kAsWritten, 0},
                      WaveCase{"mp3_22050_no_fact", Kind::kMp3, 22050, Fact::kNone, 1152},
                      WaveCase{"pcm8_8000", Kind::kPcm8, 8000, Fact::kAsWritten, 0},
                      WaveCase{"pcm8_22050", Kind::kPcm8, 22050, Fact::kAsWritten, 0},
                      WaveCase{"pcm8_8000_fact", Kind::kPcm8, 8000, Fact::kAdded, 0}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.label); });

// The game's own sounds decode in the background while start-up goes on;
// each, once used, is exactly what decoding it on the spot gives, and a
// resource that is no WAVE is refused at its load.
TEST_F(SoundTest, EmbeddedSoundsDecodeInTheBackgroundAsOnTheSpot) {
  Start();
  std::vector<std::string> names;
  for (int n = 1; n <= 11; ++n) names.push_back("SOUND" + std::to_string(n));
  for (int n = 1; n <= 42; ++n) names.push_back("VOICE" + std::to_string(n));
  std::vector<int> handles;
  for (const std::string& name : names) handles.push_back(LoadSoundResource(name.c_str(), "WAVE", 1));
  EXPECT_EQ(LoadSoundResource("MUSIC1", "MIDI", 1), -1);
  // Played at once, before the rest have decoded.
  EXPECT_EQ(PlaySoundClip(handles[0], kPlayBackground, 1), 0);
  EXPECT_EQ(IsSoundClipPlaying(handles[0]), 1);
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_GE(handles[i], 0) << names[i];
    unsigned int size = 0;
    const unsigned char* data = plat::FindEmbedded(names[i].c_str(), "WAVE", &size);
    const std::optional<plat::DecodedWave> wave = plat::DecodeWave(data, size, kDeviceRate);
    ASSERT_TRUE(wave.has_value()) << names[i];
    plat::SoundClipInfo info;
    ASSERT_TRUE(plat::DescribeSoundClip(handles[i], info)) << names[i];
    EXPECT_EQ(info.source_rate, wave->source_rate) << names[i];
    EXPECT_EQ(info.source_frames, wave->source_frames) << names[i];
    EXPECT_EQ(info.frames, wave->frames) << names[i];
  }
}

TEST_F(SoundTest, DamagedFilesAreRefused) {
  Start();
  const std::vector<uint8_t> good = U8Wave(8000, fixture::Tone(800, 8000));
  ASSERT_GE(Load("GOOD", good), 0);

  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> out = good;
    std::copy(bytes.begin(), bytes.end(), out.begin() + at);
    return out;
  };
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"only RIFF", {'R', 'I', 'F', 'F'}},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"cut in the data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"no fmt chunk", fixture::Rechunk(good, "fmt ")},
      {"no data chunk", fixture::Rechunk(good, "data")},
      {"no channels", patched(22, {0, 0})},
      {"rate zero", patched(24, {0, 0, 0, 0})},
      {"unknown codec", patched(20, {0x34, 0x12})},
      {"a MIDI file", fixture::HeldNoteTune(1)},
      // One sample at 96 kHz rounds to no sample at all at the device's rate.
      {"shorter than one output frame", U8Wave(96000, fixture::Tone(1, 96000))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load("BAD", c.bytes), -1) << c.label;
    // The check the game's own sounds get at their load, before decoding.
    EXPECT_FALSE(plat::ProbeWave(c.bytes.data(), c.bytes.size(), kDeviceRate)) << c.label;
  }
  EXPECT_TRUE(plat::ProbeWave(good.data(), good.size(), kDeviceRate));
  EXPECT_EQ(plat::LoadSoundFromMemory("NULL", nullptr, 100), -1);
  EXPECT_EQ(LoadSoundResource("NO_SUCH_SOUND", "WAVE", 1), -1);
  EXPECT_EQ(LoadSoundResource(nullptr, "WAVE", 1), -1);
}

// One copy per sound: playing it again while it sounds starts it over, and
// never adds a second copy on top.
TEST_F(SoundTest, PlayingAgainRestartsTheOneCopy) {
  Start();
  const int sound = Load("CLICK", U8Wave(22050, fixture::Tone(22050 / 4, 22050)));  // 250 ms
  ASSERT_GE(sound, 0);

  EXPECT_EQ(PlaySoundClip(sound, kPlayBackground, 1), 0);
  headless::AdvanceMillis(100);
  const int single_peak = Peak(0, headless::MixedFrames());
  EXPECT_EQ(IsSoundClipPlaying(sound), 1);
  EXPECT_EQ(PlaySoundClip(sound, kPlayBackground, 1), 0);
  headless::AdvanceMillis(200);  // 300 ms after the first play
  EXPECT_EQ(IsSoundClipPlaying(sound), 1);
  headless::AdvanceMillis(60);
  EXPECT_EQ(IsSoundClipPlaying(sound), 0);
  EXPECT_LE(Peak(0, headless::MixedFrames()), single_peak);

  int plays = 0;
  for (const headless::Event& e : headless::Log()) {
    if (e.kind == headless::Event::kSoundPlay) {
      EXPECT_EQ(e.name, "CLICK");
      EXPECT_EQ(e.mode, kPlayBackground);
      ++plays;
    }
  }
  EXPECT_EQ(plays, 2);
}

// Sounds at once add up exactly while the sum is moderate; a louder sum
// bends smoothly toward a ceiling and never reaches full scale, let alone
// wraps round to the other sign.
TEST_F(SoundTest, OverlappingSoundsAddAndStayUnderFullScale) {
  Start();
  // Each alone stays under the knee.
  const std::vector<uint8_t> loud = U8Wave(22050, fixture::Tone(22050 / 10, 22050, 50, 20000));
  const int a = Load("A", loud);
  const int b = Load("B", loud);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);

  const uint64_t alone = headless::MixedFrames();
  PlaySoundClip(a, kPlayWait, 1);
  const uint64_t together = headless::MixedFrames();
  PlaySoundClip(b, kPlayBackground, 1);
  PlaySoundClip(a, kPlayWait, 1);

  const std::vector<int16_t>& mixed = headless::MixedAudio();
  const uint64_t length = together - alone - 44;  // the wait ends on a millisecond
  int bent = 0, peak = 0, last_one = 0, last_two = 0;
  for (uint64_t i = 0; i < length * 2; ++i) {
    const int one = mixed[alone * 2 + i];
    const int two = mixed[together * 2 + i];
    peak = std::max(peak, std::abs(two));
    if (std::abs(2 * one) <= plat::kLimiterKnee) {
      ASSERT_EQ(two, 2 * one) << "at " << i;
    } else {
      ++bent;
      ASSERT_EQ(two > 0, one > 0) << "at " << i;
      ASSERT_GE(std::abs(two), std::abs(one)) << "at " << i;
      ASSERT_LT(std::abs(two), std::abs(2 * one)) << "at " << i;
    }
    // Louder in, louder out: the curve has no steps back.
    if (i >= 2 && std::abs(one) > std::abs(last_one) && (one > 0) == (last_one > 0)) {
      ASSERT_GE(std::abs(two), std::abs(last_two)) << "at " << i;
    }
    last_one = one;
    last_two = two;
  }
  EXPECT_GT(bent, 0);
  EXPECT_LE(peak, plat::kLimiterCeiling);
}

TEST_F(SoundTest, BlockingPlayEndsEarlyOnQuit) {
  Start();
  const int voice = Load("VOICE", U8Wave(8000, fixture::Tone(8000, 8000)));  // 1 s
  ASSERT_GE(voice, 0);
  int pumps = 0;
  headless::OnPump([&](int) {
    if (++pumps == 100) headless::RequestQuit();
  });
  const uint64_t start = headless::NowMicros();
  EXPECT_EQ(PlaySoundClip(voice, kPlayWait, 1), 0);
  const uint64_t waited = headless::NowMicros() - start;
  EXPECT_GE(waited, 99000u);
  EXPECT_LT(waited, 110000u);
  EXPECT_EQ(PumpMessages(), -1);
  // Once the quit is in, a blocking play does not hold the game at all.
  const uint64_t again = headless::NowMicros();
  PlaySoundClip(voice, kPlayWait, 1);
  EXPECT_LT(headless::NowMicros() - again, 1000u);
}

TEST_F(SoundTest, InvalidHandlesAnswerMinusOne) {
  Start();
  for (int handle : {-1, 0, 7, 100000}) {
    EXPECT_EQ(PlaySoundClip(handle, kPlayWait, 1), -1) << handle;
    EXPECT_EQ(PlaySoundClip(handle, kPlayBackground, 1), -1) << handle;
    EXPECT_EQ(IsSoundClipPlaying(handle), -1) << handle;
  }
  EXPECT_TRUE(headless::Log().empty());
}

// An audio device lost in the middle of a blocking play (unplugged, or its
// callbacks no longer coming) ends the play by the clock, and from then on the
// sound system answers as if it had never started.
class AudioLossTest : public SoundTest,
                      public ::testing::WithParamInterface<headless::AudioLoss> {};

TEST_P(AudioLossTest, EndsWaitsAndLeavesTheGameSilent) {
  Start();
  const int voice = Load("VOICE", U8Wave(8000, fixture::Tone(40000, 8000)));  // 5 s
  const std::vector<uint8_t> tune_bytes = fixture::HeldNoteTune(40);
  const int tune = plat::LoadMidiFromMemory("MUSIC", tune_bytes.data(), tune_bytes.size());
  ASSERT_GE(voice, 0);
  ASSERT_GE(tune, 0);
  ASSERT_EQ(StartMidiTune(tune, kPlayBackground), 0);
  int pumps = 0;
  headless::OnPump([&](int) {
    if (++pumps == 100) headless::LoseAudio(GetParam());
    if (pumps == 20000) headless::RequestQuit();  // should the wait never end
  });
  const uint64_t start = headless::NowMicros();
  EXPECT_EQ(PlaySoundClip(voice, kPlayWait, 1), 0);
  const uint64_t waited = headless::NowMicros() - start;
  const uint64_t bound = GetParam() == headless::AudioLoss::kRemoved ? 0 : plat::kAudioSilenceMicros;
  EXPECT_GE(waited, 99000u + bound);
  EXPECT_LT(waited, 110000u + bound);
  EXPECT_EQ(IsMidiTunePlaying(tune), -1);
  EXPECT_EQ(IsSoundClipPlaying(voice), -1);
  EXPECT_EQ(PlaySoundClip(voice, kPlayWait, 1), -1);
  EXPECT_EQ(StartMidiTune(tune, kPlayLoop), -1);
  EXPECT_EQ(PumpMessages(), 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, AudioLossTest,
                         ::testing::Values(headless::AudioLoss::kRemoved,
                                           headless::AudioLoss::kStalled),
                         [](const auto& info) {
                           return info.param == headless::AudioLoss::kRemoved ? "Removed"
                                                                              : "Stalled";
                         });

// Without an audio device the game runs on, silent: nothing loads, so every
// play and every test answers -1 at once.
TEST_F(SoundTest, WithoutAudioDeviceEverythingAnswersMinusOne) {
  headless::Options options;
  options.fail_audio = true;
  Start(options);
  const std::vector<uint8_t> wave = U8Wave(8000, fixture::Tone(8000, 8000));
  EXPECT_EQ(Load("VOICE", wave), -1);
  const std::vector<uint8_t> tune = fixture::HeldNoteTune(4);
  EXPECT_EQ(plat::LoadMidiFromMemory("MUSIC", tune.data(), tune.size()), -1);
  const uint64_t start = headless::NowMicros();
  EXPECT_EQ(PlaySoundClip(0, kPlayWait, 1), -1);
  EXPECT_EQ(headless::NowMicros(), start);
  EXPECT_EQ(IsSoundClipPlaying(0), -1);
  EXPECT_EQ(StartMidiTune(0, kPlayLoop), -1);
  EXPECT_EQ(IsMidiTunePlaying(0), -1);
  EXPECT_EQ(StopMidiTune(0), -1);
  EXPECT_EQ(SelectMidiEngine(1), 0);
  EXPECT_EQ(PumpMessages(), 0);
}

// Shutdown frees every sound; a new start begins with none.
TEST_F(SoundTest, ShutdownFreesEverySound) {
  Start();
  const int sound = Load("CLICK", U8Wave(8000, fixture::Tone(8000, 8000)));
  ASSERT_GE(sound, 0);
  PlaySoundClip(sound, kPlayLoop, 1);
  ShutdownPlatform();
  EXPECT_EQ(IsSoundClipPlaying(sound), -1);
  ASSERT_EQ(StartPlatform(), 0);
  EXPECT_EQ(IsSoundClipPlaying(sound), -1);
  const uint64_t from = headless::MixedFrames();
  headless::AdvanceMillis(100);
  EXPECT_EQ(Peak(from, headless::MixedFrames()), 0);
}

}  // namespace
