// Left Shift + R in the middle of a battle, played through RunGame: the title
// at the end of that pass, its tune in place of the round's, and the next
// click opens a battle from its first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

struct ResetCase {
  const char* what;
  int step;  // the chord is down in the first pass of this step
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }

const ResetCase kResetCases[] = {
    {"the ready announcement", 7},
    {"the player's click phase", 10},
    {"the damage under the opponent's name", 13},
    {"the opponent's click phase", 15},
};

class BattleReset : public testing::TestWithParam<ResetCase> {};

TEST_P(BattleReset, ReturnsToTheTitleAndStopsTheRoundsTune) {
  const ResetCase& c = GetParam();
  GameHarness h;
  h.SeedRand(5);
  h.QuitAt(20000);
  enum { kTitle, kBattle, kChord, kBackOnTitle, kAgain, kDone } stage = kTitle;
  int chord_at = -1;
  int scene_after = -1, round_tune = -1, title_tune = -1, first_step_again = -1;
  h.OnPump([&](int presents) {
    switch (stage) {
      case kTitle:
        if (State.Scene == kSceneTitle && presents > kIntroPresents + 2) {
          headless::SetMouse(1);
          stage = kBattle;
        }
        break;
      case kBattle:
        if (State.Scene == kSceneBattle && State.BattleStep == c.step) {
          headless::SetKey(kKeyLeftShift, true);
          headless::SetKey(kKeyR, true);
          chord_at = presents;
          stage = kChord;
        }
        break;
      case kChord:
        if (presents == chord_at) break;  // a wait inside the pass
        headless::SetKey(kKeyLeftShift, false);
        headless::SetKey(kKeyR, false);
        scene_after = State.Scene;
        round_tune = IsMidiTunePlaying(Music(2));
        title_tune = IsMidiTunePlaying(Music(1));
        stage = kBackOnTitle;
        break;
      case kBackOnTitle:
        if (presents >= chord_at + 5) {
          headless::SetMouse(1);
          stage = kAgain;
        }
        break;
      case kAgain:
        if (State.Scene == kSceneBattle) {
          first_step_again = State.BattleStep;
          stage = kDone;
          headless::RequestQuit();
        }
        break;
      case kDone: break;
    }
  });
  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(stage, kDone);
  EXPECT_EQ(scene_after, kSceneTitle);
  EXPECT_EQ(round_tune, 0) << "the round's tune plays on";
  EXPECT_EQ(title_tune, 1);
  EXPECT_EQ(first_step_again, 0);
  const std::vector<std::string> tunes = {"MUSIC1", "MUSIC2", "MUSIC1"};
  EXPECT_EQ(h.TunesStarted(), tunes);
}

INSTANTIATE_TEST_SUITE_P(Steps, BattleReset, testing::ValuesIn(kResetCases),
                         [](const testing::TestParamInfo<ResetCase>& info) {
                           return "Step" + std::to_string(info.param.step);
                         });

}  // namespace
