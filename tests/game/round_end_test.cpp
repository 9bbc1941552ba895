// Steps 13 and 18 in the headless back end: the damage display, the hand-on,
// the defeat sequences with and without sound, and where each outcome leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"
#include "test_helpers.h"

namespace {

class RoundEnd : public ::testing::Test {
 protected:
  explicit RoundEnd(bool fail_audio = false) : h(Options(fail_audio)) {}
  static headless::Options Options(bool fail_audio) {
    headless::Options o = kKeepLastFrame;
    o.fail_audio = fail_audio;
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    State.Scene = kSceneBattle;
    State.PlayerHp = State.PlayerMaxHp = 1500;
  }
  // Enters step 13 or 18 as steps 12 and 17 leave it.
  void Enter(int step, int round, int clicks, int multiplier, int amount) {
    State.Round = round;
    State.BattleStep = step;
    b.StepTimer = 0;
    b.ClickCount = clicks;
    b.Multiplier = multiplier;
    State.PowerAmount = amount;
  }
  void FramePass() { RunFramePass(b); }
  // Passes until the step changes or the scene does; their number.
  int RunStep(int limit = 2000) {
    const int step = State.BattleStep, scene = State.Scene;
    int passes = 0;
    while (State.BattleStep == step && State.Scene == scene && passes < limit) {
      FramePass();
      ++passes;
    }
    return passes;
  }

  GameHarness h;
  BattleLocals b;
};

class RoundEndSilent : public RoundEnd {
 protected:
  RoundEndSilent() : RoundEnd(true) {}
};

TEST_F(RoundEnd, StandingOpponentGetsItsTurnAfter30Passes) {
  Enter(13, 0, 10, 2, 6);
  State.OpponentHp = 1;
  FramePass();
  EXPECT_EQ(HexBytes(b.TextBuffer), "2D 32 36");  // -26
  EXPECT_EQ(RunStep() + 1, 30);
  EXPECT_EQ(State.BattleStep, 14);
  EXPECT_EQ(b.StepTimer, 0);
  EXPECT_EQ(b.ClickCount, 10);
}

TEST_F(RoundEnd, StandingPlayerStartsTheNextExchangeAfter30Passes) {
  Enter(18, 2, 40, 5, 150);
  State.PlayerHp = 3;
  FramePass();
  EXPECT_EQ(HexBytes(b.TextBuffer), "2D 35 30");  // -50: the damage after the cut
  EXPECT_EQ(RunStep() + 1, 30);
  EXPECT_EQ(State.BattleStep, 5);
  EXPECT_EQ(b.StepTimer, 0);
  EXPECT_EQ(b.ClickCount, 0);
  EXPECT_EQ(b.Multiplier, 1);
}

TEST_F(RoundEnd, NoDamageShowsAPlainZero) {
  for (int step : {13, 18}) {
    Enter(step, 0, 0, 1, 0);
    State.OpponentHp = 10;
    FramePass();
    EXPECT_EQ(HexBytes(b.TextBuffer), "30") << step;
  }
}

// With sound: the tune stops, two voices, the jingle awaited pass by pass,
// then the grab of the screen with its message breaks apart.
TEST_F(RoundEnd, OpponentDefeatPlaysVoicesAndJingleThenTheNextRound) {
  Enter(13, 1, 100, 9, 300);
  State.OpponentHp = 0;
  State.PlayerMaxHp = 2340;
  State.HolyPower = 44;
  for (int i = 0; i < 3; ++i) State.PowerFlags[i] = 1;
  State.HealUsed = 1;
  StartMidiTune(Music(RoundTable[1].BattleTune), kPlayLoop);
  h.ClearLog();

  for (int i = 0; i < 29; ++i) FramePass();
  ASSERT_TRUE(h.SoundsPlayed().empty());
  FramePass();  // the 30th: the sequence begins
  EXPECT_EQ(b.StepTimer, 33);
  EXPECT_EQ(h.SoundsPlayed(), (std::vector<std::string>{"VOICE18", "VOICE5"}));
  EXPECT_EQ(h.TunesStarted(), std::vector<std::string>{"MUSIC6"});
  const auto stops = h.Events(headless::Event::kMidiStop);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front().name, "MUSIC2");

  int jingle_passes = 0;
  std::vector<uint16_t> before_grab;
  while (State.BattleStep == 13 && jingle_passes < 1000) {
    before_grab = headless::LastFrame();
    FramePass();
    ++jingle_passes;
  }
  // About four seconds of jingle at 60 passes per second.
  EXPECT_GT(jingle_passes, 120);
  EXPECT_EQ(h.TunesStarted(), std::vector<std::string>{"MUSIC6"}) << "started once";
  const std::vector<uint16_t> grab = headless::ImagePixels(Assets.OffscreenImage);
  ASSERT_FALSE(grab.empty());
  EXPECT_TRUE(grab == before_grab) << "the grab holds the screen with the message";

  EXPECT_EQ(State.Round, 2);
  EXPECT_EQ(State.Scene, kSceneBattle);
  EXPECT_EQ(State.BattleStep, 0);
  EXPECT_EQ(b.StepTimer, 0);
  EXPECT_EQ(b.ClickCount, 0);
  EXPECT_EQ(b.Multiplier, 1);
  EXPECT_EQ(State.PlayerHp, 0);
  EXPECT_EQ(State.OpponentHp, 0);
  EXPECT_EQ(State.OpponentMaxHp, 0);
  EXPECT_EQ(State.HolyPower, 0);
  for (uint8_t f : State.PowerFlags) EXPECT_EQ(f, 0);
  EXPECT_EQ(State.HealUsed, 0);
  EXPECT_EQ(State.PlayerMaxHp, 2340) << "the maximum carries into the next round";
}

TEST_F(RoundEnd, PlayerDefeatPlaysTheIntroAndReturnsToTheTitle) {
  Enter(18, 3, 50, 8, 0);
  State.PlayerHp = 0;
  State.PlayerMaxHp = 4560;
  State.HolyPower = 50;
  for (uint8_t& f : State.PowerFlags) f = 1;
  h.ClearLog();
  const int presents_before = h.Presents();
  const int passes = RunStep();
  EXPECT_GT(passes, 30 + 120);
  EXPECT_EQ(State.Scene, kSceneTitle);
  EXPECT_EQ(State.Round, 0);
  EXPECT_EQ(State.BattleStep, 0);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
  EXPECT_EQ(State.HolyPower, 0);
  for (uint8_t f : State.PowerFlags) EXPECT_EQ(f, 0);
  const auto sounds = h.SoundsPlayed();
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + 3),
            (std::vector<std::string>{"VOICE29", "VOICE6", "SOUND1"}));
  EXPECT_EQ(h.TunesStarted(), (std::vector<std::string>{"MUSIC5", "MUSIC1"}));
  // One present per pass, plus the scatter and the intro's three transitions.
  EXPECT_EQ(h.Presents() - presents_before, passes + 51 + kIntroPresents);
}

struct MissingCase {
  const char* what;
  int* slot;
  std::vector<std::string> sounds;  // what still plays
  bool jingle_awaited;
};

// With a working sound system, one voice or the jingle that failed to load
// counts as over at once and the rest of the sequence plays as usual.
TEST_F(RoundEnd, MissingVoiceOrJingleCountsAsOverAtOnce) {
  const MissingCase cases[] = {
      {"first voice", &Assets.VoiceClips[11], {"VOICE5"}, true},
      {"second voice", &Assets.VoiceClips[4], {"VOICE12"}, true},
      {"jingle", &Assets.MidiTunes[5], {"VOICE12", "VOICE5"}, false},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int kept = *c.slot;
    *c.slot = -1;
    Enter(13, 0, 20, 2, 0);
    State.OpponentHp = 0;
    h.ClearLog();
    const int passes = RunStep();
    *c.slot = kept;
    EXPECT_EQ(State.BattleStep, 0);
    EXPECT_EQ(State.Round, 1);
    EXPECT_EQ(h.SoundsPlayed(), c.sounds);
    if (c.jingle_awaited) {
      EXPECT_GT(passes, 30 + 120);
      EXPECT_EQ(h.TunesStarted(), std::vector<std::string>{"MUSIC6"});
    } else {
      EXPECT_EQ(passes, 30) << "the outcome follows in the sequence's first pass";
      EXPECT_TRUE(h.TunesStarted().empty());
    }
  }
}

struct OutcomeCase {
  int round, gauge;
  int scene_after, round_after, step_after;
};

// Without sound every wait counts as over: the sequence ends in the 30th pass.
TEST_F(RoundEndSilent, DefeatCompletesInOnePassAndLeadsOnByTheGauge) {
  const OutcomeCase cases[] = {
      {0, 0, kSceneBattle, 1, 0},    {3, 50, kSceneBattle, 4, 0},
      {4, 50, kSceneBattle, 5, 0},   // the hidden round
      {4, 49, kSceneCredits, 5, 13}, // the credits, Round left at 5
      {5, 0, kSceneCredits, 6, 13},  {5, 50, kSceneCredits, 6, 13},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.round << " gauge " << c.gauge);
    State.Scene = kSceneBattle;
    Enter(13, c.round, 20, 2, 0);
    State.OpponentHp = 0;
    State.HolyPower = c.gauge;
    for (int i = 0; i < 29; ++i) FramePass();
    ASSERT_EQ(State.BattleStep, 13);
    FramePass();
    EXPECT_EQ(State.Scene, c.scene_after);
    EXPECT_EQ(State.Round, c.round_after);
    EXPECT_EQ(State.BattleStep, c.step_after);
    if (c.scene_after == kSceneCredits) {
      EXPECT_EQ(b.StepTimer, 33);
      EXPECT_EQ(State.HolyPower, c.gauge) << "left as it was until the credits end";
      EXPECT_EQ(State.CreditsScrollY, kCreditsStartY);
    }
  }
}

TEST_F(RoundEndSilent, PlayerDefeatCompletesInOnePass) {
  Enter(18, 0, 30, 3, 0);
  State.PlayerHp = 0;
  EXPECT_EQ(RunStep(), 30);
  EXPECT_EQ(State.Scene, kSceneTitle);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
}

}  // namespace
