// MIDI tunes: lengths from the tempo map, a tune played once ending only when
// the message pump notices, loops that never end, one tune at a time, damaged
// files refused, the soundfont search, and real FluidSynth output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless.h"
#include "midi_file.h"
#include "midi_synth.h"
#include "platform.h"
#include "sound_fixtures.h"
#include "sound_system.h"

namespace {

using fixture::Track;

class MidiTest : public ::testing::Test {
 protected:
  void Start(headless::Options options = {},
             plat::SoundOptions sound = {}) {
    plat::SetSoundOptions(sound);
    headless::Install(options);
    ASSERT_EQ(StartPlatform(), 0);
  }
  void TearDown() override {
    ShutdownPlatform();
    headless::Uninstall();
    plat::SetSoundOptions({});
  }
  static int Load(const char* name, const std::vector<uint8_t>& bytes) {
    return plat::LoadMidiFromMemory(name, bytes.data(), bytes.size());
  }
  // Pumps once per 10 ms of virtual time, the way the frame loop would.
  static void RunFor(int ms) {
    for (int t = 0; t < ms; t += 10) {
      headless::AdvanceMillis(10);
      PumpMessages();
    }
  }
};

// The length follows every tempo change, wherever in the file it stands.
TEST(MidiFile, LengthFollowsTheTempoMap) {
  Track tempo;
  tempo.Tempo(0, 500000).Tempo(4 * 480, 250000).End(4 * 480);  // 2 s + 1 s
  Track notes;
  notes.At(0, {0x90, 60, 100}).At(480, {0x80, 60, 0}).End(7 * 480);
  const std::vector<uint8_t> bytes = fixture::Smf(1, 480, {tempo, notes});
  const auto song = plat::ParseMidiFile(bytes.data(), bytes.size());
  ASSERT_TRUE(song.has_value());
  EXPECT_EQ(song->length_micros, 3000000);
  ASSERT_EQ(song->events.size(), 2u);
  EXPECT_EQ(song->events[1].micros, 500000);

  // The last track to end sets the length, even past the tempo track's end.
  Track late;
  late.At(0, {0x90, 62, 90}).At(12 * 480, {0x80, 62, 0}).End(0);  // 3 s + 4 * 0.25 s
  const std::vector<uint8_t> longer = fixture::Smf(1, 480, {tempo, notes, late});
  EXPECT_EQ(plat::ParseMidiFile(longer.data(), longer.size())->length_micros, 4000000);

  // SMPTE time ignores the tempo map: 25 frames of 40 ticks are one second.
  const std::vector<uint8_t> smpte = fixture::Smf(1, 0xE728, {tempo, notes});
  EXPECT_EQ(plat::ParseMidiFile(smpte.data(), smpte.size())->length_micros, 3840000);

  // A tune of a whole hour still loads.
  Track hour;
  hour.Tempo(0, 1000000).End(3600);
  const std::vector<uint8_t> hour_long = fixture::Smf(0, 1, {hour});
  EXPECT_EQ(plat::ParseMidiFile(hour_long.data(), hour_long.size())->length_micros,
            3600000000);
}

TEST(MidiFile, RunningStatusAndInstruments) {
  Track t;
  t.At(0, {0xB0, 0, 8})      // bank 8 on channel 0
      .At(0, {0xC0, 24})     // nylon guitar
      .At(0, {0x90, 60, 100})
      .At(10, {62, 100})     // running status
      .At(0, {0x99, 36, 100})  // percussion, no program change
      .At(10, {0x80, 60, 0})
      .At(0, {0x90, 62, 100})  // the same note again: listed once
      .At(0, {0x90, 62, 0})    // a note-off spelled as a silent note-on
      .End(0);
  const std::vector<uint8_t> bytes = fixture::Smf(0, 96, {t});
  const auto song = plat::ParseMidiFile(bytes.data(), bytes.size());
  ASSERT_TRUE(song.has_value());
  EXPECT_EQ(song->events.size(), 8u);
  EXPECT_EQ(song->events[3].status, 0x90);
  EXPECT_EQ(song->events[3].data1, 62);
  const std::vector<plat::MidiPreset> want = {{8, 24}, {128, 0}};
  EXPECT_EQ(song->presets, want);
  // The notes that pick the soundfont's samples, each with its instrument.
  const std::vector<plat::MidiNote> notes = {
      {{8, 24}, 60, 100}, {{8, 24}, 62, 100}, {{128, 0}, 36, 100}};
  EXPECT_EQ(song->notes, notes);
}

TEST(MidiFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = fixture::HeldNoteTune(2);
  ASSERT_TRUE(plat::ParseMidiFile(good.data(), good.size()).has_value());
  std::vector<uint8_t> extra_track = good;
  extra_track[11] = 3;  // announces a third track that is not there
  std::vector<uint8_t> long_track = good;
  long_track[21] += 100;  // the first track's length runs past the end
  Track no_status;
  no_status.At(0, {60, 100}).End(0);
  Track endless_vlq;
  endless_vlq.At(0, {0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  Track cut_meta;
  cut_meta.At(0, {0xFF, 0x51, 0x03, 0x07});
  Track empty;
  empty.End(0);
  // The slowest tempo and the longest delta: 142 years in 40 bytes.
  Track ages;
  ages.Tempo(0, 0xFFFFFF).At(0x0FFFFFFF, {0x90, 60, 100}).End(0);
  Track over_an_hour;
  over_an_hour.Tempo(0, 1000000).End(3601);
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong tag", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
      {"cut in a track", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"missing track", extra_track},
      {"track past the end", long_track},
      {"data byte without status", fixture::Smf(0, 480, {no_status})},
      {"five-byte length", fixture::Smf(0, 480, {endless_vlq})},
      {"meta event cut short", fixture::Smf(0, 480, {cut_meta})},
      {"no ticks per quarter", fixture::Smf(0, 0, {empty})},
      {"no ticks per SMPTE frame", fixture::Smf(0, 0xE700, {empty})},
      {"longer than ages", fixture::Smf(0, 1, {ages})},
      {"longer than an hour", fixture::Smf(0, 1, {over_an_hour})},
      {"format 3", fixture::Smf(3, 480, {})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(plat::ParseMidiFile(c.bytes.data(), c.bytes.size()).has_value()) << c.label;
  }
}

TEST_F(MidiTest, BadTunesAndHandlesAnswerMinusOne) {
  Start();
  const std::vector<uint8_t> broken = {'M', 'T', 'h', 'd', 0, 0};
  EXPECT_EQ(Load("BROKEN", broken), -1);
  EXPECT_EQ(LoadMidiResource("NO_SUCH_TUNE", "MIDI"), -1);
  for (int handle : {-1, 0, 5}) {
    EXPECT_EQ(StartMidiTune(handle, kPlayLoop), -1);
    EXPECT_EQ(StopMidiTune(handle), -1);
    EXPECT_EQ(IsMidiTunePlaying(handle), -1);
  }
  const int tune = Load("TUNE", fixture::HeldNoteTune(2));
  ASSERT_GE(tune, 0);
  EXPECT_EQ(StartMidiTune(tune, kPlayWait), -1);  // tunes play once or looped
  EXPECT_EQ(IsMidiTunePlaying(tune), 0);
}

// A jingle played once reports 1 until the pump has seen its end, then 0.
TEST_F(MidiTest, OnceTuneEndsWhenThePumpNoticesIt) {
  Start();
  const int jingle = Load("JINGLE", fixture::HeldNoteTune(8));  // 4 s
  ASSERT_GE(jingle, 0);
  EXPECT_EQ(plat::MidiTuneLength(jingle), 4000000);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 0);
  ASSERT_EQ(StartMidiTune(jingle, kPlayBackground), 0);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);

  RunFor(3990);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  headless::AdvanceMillis(500);  // past its end, but no pump yet
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  PumpMessages();
  EXPECT_EQ(IsMidiTunePlaying(jingle), 0);
}

TEST_F(MidiTest, LoopedTuneNeverEnds) {
  Start();
  const int tune = Load("BATTLE", fixture::HeldNoteTune(2));  // 1 s
  ASSERT_GE(tune, 0);
  ASSERT_EQ(StartMidiTune(tune, kPlayLoop), 0);
  RunFor(10000);
  EXPECT_EQ(IsMidiTunePlaying(tune), 1);
  EXPECT_EQ(StopMidiTune(tune), 0);
  EXPECT_EQ(IsMidiTunePlaying(tune), 0);
}

// Starting a tune stops the one started last; the log holds every start and
// stop with its mode.
TEST_F(MidiTest, StartingATuneStopsTheLastOne) {
  Start();
  const int title = Load("MUSIC1", fixture::HeldNoteTune(4));
  const int jingle = Load("MUSIC6", fixture::HeldNoteTune(2));
  ASSERT_GE(title, 0);
  ASSERT_GE(jingle, 0);
  ASSERT_EQ(StartMidiTune(title, kPlayLoop), 0);
  RunFor(500);
  ASSERT_EQ(StartMidiTune(jingle, kPlayBackground), 0);
  EXPECT_EQ(IsMidiTunePlaying(title), 0);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  // The jingle runs its own full second from its start.
  RunFor(950);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  RunFor(100);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 0);
  EXPECT_EQ(IsMidiTunePlaying(title), 0);
  // Stopping a tune that is not playing is harmless.
  EXPECT_EQ(StopMidiTune(title), 0);

  std::vector<std::string> outline;
  for (const headless::Event& e : headless::Log()) {
    if (e.kind == headless::Event::kMidiStart) {
      outline.push_back("start " + e.name + " " + std::to_string(e.mode));
    }
    if (e.kind == headless::Event::kMidiStop) outline.push_back("stop " + e.name);
  }
  const std::vector<std::string> want = {"start MUSIC1 3", "start MUSIC6 1", "stop MUSIC1"};
  EXPECT_EQ(outline, want);
}

// Starting the same tune again begins it anew, so a jingle restarted just
// before its end plays its whole length again.
TEST_F(MidiTest, RestartBeginsFromTheStart) {
  Start();
  const int jingle = Load("MUSIC5", fixture::HeldNoteTune(2));  // 1 s
  ASSERT_GE(jingle, 0);
  StartMidiTune(jingle, kPlayBackground);
  RunFor(900);
  StartMidiTune(jingle, kPlayBackground);
  RunFor(900);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  RunFor(200);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 0);
}

TEST(SoundfontSearch, EnvironmentFirstThenFluidSynthThenTheSystem) {
  ASSERT_EQ(setenv("SDL_SOUNDFONTS", "/a/one.sf2:/b/two.sf3", 1), 0);
  const std::vector<std::string> list = plat::SoundfontCandidates("/fluid/default.sf2");
  unsetenv("SDL_SOUNDFONTS");
  ASSERT_GE(list.size(), 5u);
  EXPECT_EQ(list[0], "/a/one.sf2");
  EXPECT_EQ(list[1], "/b/two.sf3");
  EXPECT_EQ(list[2], "/fluid/default.sf2");
  EXPECT_EQ(list[3], "/usr/share/sounds/sf2/default-GM.sf2");
  EXPECT_EQ(list[4], "/usr/share/sounds/sf3/default-GM.sf3");
}

// With no soundfont the game runs on; one line on stderr names the paths
// tried, and the tunes keep their time in silence: a jingle "plays" for its
// length, so the waits built on it last as long as with music.
TEST_F(MidiTest, WithoutSoundfontTunesKeepTheirTimeSilently) {
  plat::SoundOptions sound;
  sound.synthesis = plat::SoundOptions::Synthesis::kOn;
  sound.soundfonts = {"/nowhere/missing.sf2", "/etc/hostname"};
  headless::Options options;
  options.keep_audio = true;
  testing::internal::CaptureStderr();
  Start(options, sound);
  // The soundfont loads in the background; asking for the synthesizer waits
  // for the load and its one line.
  EXPECT_FALSE(plat::MidiSynthesisRunning());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/nowhere/missing.sf2"), std::string::npos) << said;
  EXPECT_NE(said.find("/etc/hostname"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  const int jingle = Load("MUSIC6", fixture::HeldNoteTune(8));  // 4 s
  ASSERT_GE(jingle, 0);
  ASSERT_EQ(StartMidiTune(jingle, kPlayBackground), 0);
  RunFor(3990);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
  RunFor(20);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 0);
  const std::vector<int16_t>& mixed = headless::MixedAudio();
  EXPECT_GT(mixed.size(), 4u * 44100 * 2);
  EXPECT_EQ(std::count(mixed.begin(), mixed.end(), int16_t{0}),
            static_cast<std::ptrdiff_t>(mixed.size()));
  EXPECT_EQ(StartMidiTune(jingle, kPlayLoop), 0);
  RunFor(5000);
  EXPECT_EQ(IsMidiTunePlaying(jingle), 1);
}

// Real synthesis through the system's soundfont: a short piano note at the
// start of a one-second tune is heard, and looped it comes again exactly one
// second later each time, with no gap added at the loop point (FluidSynth
// applies events on its 64-frame blocks).
TEST_F(MidiTest, SynthesizedTuneSoundsAndLoopsWithoutAGap) {
  plat::SoundOptions sound;
  sound.synthesis = plat::SoundOptions::Synthesis::kOn;
  headless::Options options;
  options.keep_audio = true;
  Start(options, sound);
  if (!plat::MidiSynthesisRunning()) GTEST_SKIP() << "no General MIDI soundfont here";

  Track tempo;
  tempo.Tempo(0, 500000).End(2 * 480);
  Track piano;
  piano.At(0, {0xC0, 0}).At(0, {0x90, 72, 120}).At(96, {0x80, 72, 0}).End(0);
  const int tune = Load("PIANO", fixture::Smf(1, 480, {tempo, piano}));  // 1 s
  ASSERT_GE(tune, 0);
  const uint64_t start = headless::MixedFrames();
  ASSERT_EQ(StartMidiTune(tune, kPlayLoop), 0);
  RunFor(3500);

  const std::vector<int16_t>& mixed = headless::MixedAudio();
  const uint64_t end = mixed.size() / 2;
  auto level = [&](uint64_t frame) {
    return std::max(std::abs(int{mixed[frame * 2]}), std::abs(int{mixed[frame * 2 + 1]}));
  };
  int peak = 0;
  for (uint64_t f = start; f < end; ++f) peak = std::max(peak, level(f));
  ASSERT_GT(peak, 3000);
  // Each note's onset: the first frame at half the peak, half a second on
  // from the last one.
  std::vector<uint64_t> onsets;
  for (uint64_t f = start; f < end; ++f) {
    if (level(f) < peak / 2) continue;
    onsets.push_back(f - start);
    f += 22050;
  }
  ASSERT_GE(onsets.size(), 3u);
  for (size_t i = 1; i < onsets.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(onsets[i] - onsets[i - 1]), 44100.0, 64.0)
        << "note " << i << " of the loop";
  }
  StopMidiTune(tune);
}

}  // namespace
