// Whole games through RunGame in the headless back end, played by a scripted
// player who clicks on alternate passes of the click phase: a lost game, won
// games to the credits with and without the hidden round, a game started in
// the hidden round, and the same without any sound.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "one_game.h"
#include "platform.h"

namespace {

constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kPresentLimit = 400000;

int Never(int, int, int) { return 0; }
int AsFastAsPossible(int, int, int) { return kAsFastAsPossible; }

OneGame With(ScriptedPlayer::Presses presses) {
  OneGame game;
  game.presses = std::move(presses);
  return game;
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

using Names = std::vector<std::string>;

TEST(WholeGame, LostGameReturnsThroughTheIntroToTheTitle) {
  const PlayedGame g = PlayOneGame(With(Never));
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, LostInRoundZero());
  EXPECT_EQ(State.Round, 0);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC5", "MUSIC1"}));
  EXPECT_EQ(RoundEndVoices(g.sounds), (Names{"VOICE11", "VOICE6"}));
}

// Rounds 0-3 at full speed; round 4 fills the gauge to 49 and no further.
int GaugeShortOfFull(int, int round, int phase) {
  if (round < 4) return kAsFastAsPossible;
  return phase == 0 ? 30 + 49 : 30;
}

TEST(WholeGame, WonGameWithoutAFullGaugeEndsInTheCredits) {
  OneGame game = With(GaugeShortOfFull);
  int holy_power_at_credits = -1;
  game.watch = [&] {
    if (State.Scene == kSceneCredits && holy_power_at_credits < 0)
      holy_power_at_credits = State.HolyPower;
  };
  const PlayedGame g = PlayOneGame(game);
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, WonThroughRound(4));
  EXPECT_EQ(holy_power_at_credits, 49);
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC6", "MUSIC2", "MUSIC6", "MUSIC3",
                            "MUSIC6", "MUSIC3", "MUSIC6", "MUSIC4", "MUSIC6", "MUSIC7",
                            "MUSIC1"}));
  EXPECT_EQ(RoundEndVoices(g.sounds), (Names{"VOICE12", "VOICE5", "VOICE18", "VOICE5",
                                             "VOICE24", "VOICE5", "VOICE30", "VOICE5",
                                             "VOICE36", "VOICE5"}));
}

TEST(WholeGame, FullGaugeInRoundFourOpensTheHiddenRound) {
  const PlayedGame g = PlayOneGame(With(AsFastAsPossible));
  EXPECT_EQ(g.scenes, WonThroughRound(5));
  EXPECT_EQ(g.tunes, (Names{"MUSIC1", "MUSIC2", "MUSIC6", "MUSIC2", "MUSIC6", "MUSIC3",
                            "MUSIC6", "MUSIC3", "MUSIC6", "MUSIC4", "MUSIC6", "MUSIC8",
                            "MUSIC6", "MUSIC7", "MUSIC1"}));
  const Names voices = RoundEndVoices(g.sounds);
  ASSERT_EQ(voices.size(), 12u);
  EXPECT_EQ(voices[10], "VOICE42");
  EXPECT_EQ(voices[11], "VOICE5");
}

TEST(WholeGame, GameStartedInTheHiddenRoundEndsInTheCredits) {
  OneGame game = With(AsFastAsPossible);
  game.title_keys = {kKeyLeftShift, kKey6};
  const PlayedGame g = PlayOneGame(game);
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
  OneGame won = With(AsFastAsPossible);
  won.fail_audio = true;
  const PlayedGame g = PlayOneGame(won);
  ASSERT_EQ(g.scenes.size(), 10u);
  EXPECT_EQ(g.scenes[6], (std::pair<int, int>{kSceneBattle, 5}));
  EXPECT_EQ(g.scenes[7], (std::pair<int, int>{kSceneCredits, 6}));
  EXPECT_EQ(g.scenes.back(), (std::pair<int, int>{kSceneTitle, 0}));

  OneGame lost = With(Never);
  lost.fail_audio = true;
  EXPECT_EQ(PlayOneGame(lost).scenes, LostInRoundZero());
}

// The latch is 0 at program start, so a button held from the title's click
// on counts one click in the first phase and no more.
TEST(WholeGame, ButtonHeldFromTheTitleCountsOnce) {
  GameHarness h;
  h.SeedRand(3);
  h.HoldMouse(1, kIntroPresents + 4);
  h.QuitAt(kPresentLimit);
  int opponent_hp_at_step13 = -1;  // OpponentHp when step 13 is first reached
  h.OnPump([&](int) {
    if (State.Scene == kSceneBattle && State.BattleStep == 13 && opponent_hp_at_step13 < 0)
      opponent_hp_at_step13 = State.OpponentHp;
    if (opponent_hp_at_step13 >= 0) headless::RequestQuit();
  });
  h.Run();
  ASSERT_GE(opponent_hp_at_step13, 0);
  EXPECT_GE(opponent_hp_at_step13, 598);  // one click, multiplier 1 or 2
  EXPECT_LE(opponent_hp_at_step13, 599);
}

}  // namespace
