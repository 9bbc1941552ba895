// Whole games through RunGame in the headless back end, played by a scripted
// player who clicks on alternate passes of the click phase: a lost game, won
// games to the credits with and without the hidden round, a game started in
// the hidden round, and the same without any sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kTitlePassesAtEnd = 30;
constexpr int kPresentLimit = 400000;

// How many presses the player makes in a phase: by round and by the number
// of the phase within the round (0 for the round's first).
using Clicking = std::function<int(int round, int phase)>;

struct Game {
  // (Scene, Round) at every pump, each change once; the intros after the
  // credits run with Round already 0.
  std::vector<std::pair<int, int>> scenes;
  int holy_power_at_credits = -1;
  int opponent_hp_at_step13 = -1;  // OpponentHp when step 13 is first reached
  std::vector<std::string> tunes;
  std::vector<std::string> sounds;
  int exit_code = -1;
};

struct Script {
  Clicking clicking;
  unsigned seed = 1;
  std::vector<int> title_keys;  // held on the title's first passes
  bool fail_audio = false;
  bool hold_button_throughout = false;
};

Script With(Clicking clicking) {
  Script s;
  s.clicking = std::move(clicking);
  return s;
}

Game Play(const Script& s) {
  headless::Options options;
  options.fail_audio = s.fail_audio;
  GameHarness h(options);
  h.SeedRand(s.seed);
  for (int key : s.title_keys) h.HoldKey(key, kIntroPresents, kIntroPresents + 3);
  h.QuitAt(kPresentLimit);

  Game g;
  bool started = false, down = false;
  int phase = -1, presses = 0, round = -1, title_passes = 0, last_presents = -1;
  h.OnPump([&](int presents) {
    const std::pair<int, int> now{State.Scene, State.Round};
    if (g.scenes.empty() || g.scenes.back() != now) g.scenes.push_back(now);
    if (State.Scene == kSceneCredits && g.holy_power_at_credits < 0)
      g.holy_power_at_credits = State.HolyPower;
    if (State.Scene == kSceneBattle && State.BattleStep == 13 && g.opponent_hp_at_step13 < 0)
      g.opponent_hp_at_step13 = State.OpponentHp;
    const bool new_pass = presents != last_presents;
    last_presents = presents;

    if (s.hold_button_throughout) {
      headless::SetMouse(presents >= kIntroPresents + 4 ? 1 : 0);
      if (g.opponent_hp_at_step13 >= 0) headless::RequestQuit();
      return;
    }
    if (State.Scene == kSceneTitle && presents >= kIntroPresents) {
      if (started && new_pass && ++title_passes >= kTitlePassesAtEnd) headless::RequestQuit();
      headless::SetMouse(!started && presents >= kIntroPresents + 4 ? 1 : 0);
      return;
    }
    if (State.Scene != kSceneBattle) return;
    started = true;
    if (State.Round != round) {
      round = State.Round;
      phase = -1;
    }
    if (State.BattleStep != 10) {
      if (presses > 0) ++phase;
      presses = 0;
      down = false;
      headless::SetMouse(0);
      return;
    }
    if (phase < 0) phase = 0;
    if (down) {
      down = false;
    } else if (presses < s.clicking(round, phase)) {
      down = true;
      ++presses;
    }
    headless::SetMouse(down ? 1 : 0);
  });
  g.exit_code = h.Run();
  g.tunes = h.TunesStarted();
  g.sounds = h.SoundsPlayed();
  return g;
}

// The lines of the round ends: the beaten fighter's voice and zev's answer.
std::vector<std::string> RoundEndVoices(const std::vector<std::string>& sounds) {
  std::vector<std::string> out;
  for (const std::string& name : sounds) {
    if (name.rfind("VOICE", 0) != 0) continue;
    const int n = std::stoi(name.substr(5));
    if (n == 5 || n == 6 || (n >= 11 && (n - 11) % 6 <= 1)) out.push_back(name);
  }
  return out;
}

using Scenes = std::vector<std::pair<int, int>>;
using Names = std::vector<std::string>;

TEST(WholeGame, LostGameReturnsThroughTheIntroToTheTitle) {
  const Game g = Play(With([](int, int) { return 0; }));
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0}, {kSceneBattle, 0}, {kSceneTitle, 0}}));
  EXPECT_EQ(State.Round, 0);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC5", "MUSIC1"}));
  EXPECT_EQ(RoundEndVoices(g.sounds), (Names{"VOICE11", "VOICE6"}));
}

// Rounds 0-3 at full speed; round 4 fills the gauge to 49 and no further.
int GaugeShortOfFull(int round, int phase) {
  if (round < 4) return kAsFastAsPossible;
  return phase == 0 ? 30 + 49 : 30;
}

TEST(WholeGame, WonGameWithoutAFullGaugeEndsInTheCredits) {
  const Game g = Play(With(GaugeShortOfFull));
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0},
                              {kSceneBattle, 0},
                              {kSceneBattle, 1},
                              {kSceneBattle, 2},
                              {kSceneBattle, 3},
                              {kSceneBattle, 4},
                              {kSceneCredits, 5},
                              {kSceneCredits, 0},
                              {kSceneTitle, 0}}));
  EXPECT_EQ(g.holy_power_at_credits, 49);
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC6", "MUSIC2", "MUSIC6", "MUSIC3",
                            "MUSIC6", "MUSIC3", "MUSIC6", "MUSIC4", "MUSIC6", "MUSIC7",
                            "MUSIC1"}));
  EXPECT_EQ(RoundEndVoices(g.sounds), (Names{"VOICE12", "VOICE5", "VOICE18", "VOICE5",
                                             "VOICE24", "VOICE5", "VOICE30", "VOICE5",
                                             "VOICE36", "VOICE5"}));
}

TEST(WholeGame, FullGaugeInRoundFourOpensTheHiddenRound) {
  const Game g = Play(With([](int, int) { return kAsFastAsPossible; }));
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0},
                              {kSceneBattle, 0},
                              {kSceneBattle, 1},
                              {kSceneBattle, 2},
                              {kSceneBattle, 3},
                              {kSceneBattle, 4},
                              {kSceneBattle, 5},
                              {kSceneCredits, 6},
                              {kSceneCredits, 0},
                              {kSceneTitle, 0}}));
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC6", "MUSIC2", "MUSIC6", "MUSIC3",
                            "MUSIC6", "MUSIC3", "MUSIC6", "MUSIC4", "MUSIC6", "MUSIC8",
                            "MUSIC6", "MUSIC7", "MUSIC1"}));
  const Names voices = RoundEndVoices(g.sounds);
  ASSERT_EQ(voices.size(), 12u);
  EXPECT_EQ(voices[10], "VOICE42");
  EXPECT_EQ(voices[11], "VOICE5");
}

TEST(WholeGame, GameStartedInTheHiddenRoundEndsInTheCredits) {
  Script s = With([](int, int) { return kAsFastAsPossible; });
  s.title_keys = {kKeyLeftShift, kKey6};
  const Game g = Play(s);
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0},
                              {kSceneTitle, 5},
                              {kSceneBattle, 5},
                              {kSceneCredits, 6},
                              {kSceneCredits, 0},
                              {kSceneTitle, 0}}));
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC8", "MUSIC6", "MUSIC7", "MUSIC1"}));
  EXPECT_EQ(RoundEndVoices(g.sounds), (Names{"VOICE42", "VOICE5"}));
}

// Without a sound system every wait is over at once; the ends are the same.
TEST(WholeGame, WithoutSoundTheGameStillReachesItsEnds) {
  Script won = With([](int, int) { return kAsFastAsPossible; });
  won.fail_audio = true;
  const Game g = Play(won);
  ASSERT_EQ(g.scenes.size(), 10u);
  EXPECT_EQ(g.scenes[6], (std::pair<int, int>{kSceneBattle, 5}));
  EXPECT_EQ(g.scenes[7], (std::pair<int, int>{kSceneCredits, 6}));
  EXPECT_EQ(g.scenes.back(), (std::pair<int, int>{kSceneTitle, 0}));

  Script lost = With([](int, int) { return 0; });
  lost.fail_audio = true;
  const Game l = Play(lost);
  EXPECT_EQ(l.scenes, (Scenes{{kSceneTitle, 0}, {kSceneBattle, 0}, {kSceneTitle, 0}}));
}

// The latch is 0 at program start, so a button held from the title's click
// on counts one click in the first phase and no more.
TEST(WholeGame, ButtonHeldFromTheTitleCountsOnce) {
  Script s = With([](int, int) { return 0; });
  s.hold_button_throughout = true;
  s.seed = 3;
  const Game g = Play(s);
  ASSERT_GE(g.opponent_hp_at_step13, 0);
  EXPECT_GE(g.opponent_hp_at_step13, 598);  // one click, multiplier 1 or 2
  EXPECT_LE(g.opponent_hp_at_step13, 599);
}

}  // namespace
