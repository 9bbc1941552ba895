// The sound system on the real SDL device, with SDL's dummy video and its disk
// audio driver: the mixed output lands in a file where the played sound and
// the tune must be heard; with no usable audio driver the game runs silent.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform.h"
#include "sound_fixtures.h"
#include "sound_system.h"

namespace {

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvessa-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The dummy driver shows nothing, so a game running on this desktop does
    // not make the test's copy step aside.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    ShutdownPlatform();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// Frames of the interleaved stereo recording where either side is not zero,
// as [first, end) runs; silences shorter than `gap` frames join two runs.
std::vector<std::pair<size_t, size_t>> SoundingRuns(const std::vector<int16_t>& pcm,
                                                    size_t gap) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t frame = 0; frame * 2 + 1 < pcm.size(); ++frame) {
    if (pcm[frame * 2] == 0 && pcm[frame * 2 + 1] == 0) continue;
    if (!runs.empty() && frame - runs.back().second < gap) {
      runs.back().second = frame + 1;
    } else {
      runs.push_back({frame, frame + 1});
    }
  }
  return runs;
}

TEST_F(SoundDeviceTest, DiskDriverRecordsTheMix) {
  const std::string out = dir_ + "/mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ASSERT_EQ(StartPlatform(), 0);

  const std::vector<uint8_t> wave =
      fixture::Encode(SF_FORMAT_WAV | SF_FORMAT_GSM610, 22050, fixture::Tone(22050 * 3 / 10, 22050));
  const int sound = plat::LoadSoundFromMemory("SOUND1", wave.data(), wave.size());
  ASSERT_GE(sound, 0);
  plat::SoundClipInfo info;
  ASSERT_TRUE(plat::DescribeSoundClip(sound, info));
  const std::vector<uint8_t> song = fixture::HeldNoteTune(2);
  const int tune = plat::LoadMidiFromMemory("MUSIC1", song.data(), song.size());
  ASSERT_GE(tune, 0);

  WaitMilliseconds(150);
  EXPECT_EQ(PlaySoundClip(sound, kPlayWait, 1), 0);
  EXPECT_EQ(IsSoundClipPlaying(sound), 0);
  WaitMilliseconds(300);
  const bool music = plat::MidiSynthesisRunning();
  if (music) {
    EXPECT_EQ(StartMidiTune(tune, kPlayLoop), 0);
    WaitMilliseconds(400);
    EXPECT_EQ(IsMidiTunePlaying(tune), 1);
    StopMidiTune(tune);
    WaitMilliseconds(300);
  }
  ShutdownPlatform();

  std::ifstream file(out, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  std::vector<int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  ASSERT_GT(pcm.size(), static_cast<size_t>(info.rate));

  const auto runs = SoundingRuns(pcm, static_cast<size_t>(info.rate) / 10);
  ASSERT_GE(runs.size(), 1u);
  // The sound: exactly its own length of samples, after the opening silence.
  EXPECT_GT(runs[0].first, 0u);
  EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), static_cast<double>(info.frames),
              info.rate / 100.0);
  if (music) {
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GT(runs[1].second - runs[1].first, static_cast<size_t>(info.rate) * 3 / 10);
  } else {
    EXPECT_EQ(runs.size(), 1u);
  }
}

// SDL's word that the device was unplugged leaves the sound system silent,
// as if it had never started: a blocking play then holds nothing.
TEST_F(SoundDeviceTest, RemovedDeviceSilencesTheSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(StartPlatform(), 0);
  const std::vector<uint8_t> wave =
      fixture::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, fixture::Tone(40000, 8000));
  const int sound = plat::LoadSoundFromMemory("SOUND1", wave.data(), wave.size());
  ASSERT_GE(sound, 0);
  ASSERT_EQ(PlaySoundClip(sound, kPlayBackground, 1), 0);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(IsSoundClipPlaying(sound), 1);
  // The device's id is SDL's business: every output id is reported gone.
  for (Uint32 id = 1; id <= 8; ++id) {
    SDL_Event event{};
    event.type = SDL_AUDIODEVICEREMOVED;
    event.adevice.which = id;
    event.adevice.iscapture = 0;
    SDL_PushEvent(&event);
  }
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(IsSoundClipPlaying(sound), -1);
  EXPECT_EQ(PlaySoundClip(sound, kPlayWait, 1), -1);
  EXPECT_EQ(ShutdownPlatform(), 0);
}

TEST_F(SoundDeviceTest, WithoutAudioDeviceTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(StartPlatform(), 0);
  const std::vector<uint8_t> wave =
      fixture::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, fixture::Tone(800, 8000));
  EXPECT_EQ(plat::LoadSoundFromMemory("SOUND1", wave.data(), wave.size()), -1);
  EXPECT_EQ(PlaySoundClip(0, kPlayWait, 1), -1);
  EXPECT_EQ(IsSoundClipPlaying(0), -1);
  EXPECT_EQ(StartMidiTune(0, kPlayLoop), -1);
  EXPECT_EQ(IsMidiTunePlaying(0), -1);
  EXPECT_EQ(WaitMilliseconds(20), 0);
  EXPECT_EQ(ShutdownPlatform(), 0);
}

}  // namespace
