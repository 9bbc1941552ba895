// The program's spine end to end in the headless back end: start-up, the
// intro, the frame loop with its exits and the reset chord, the game state,
// the asset catalogue and the round table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"
#include "test_helpers.h"

namespace {

bool AllBlack(const std::vector<uint16_t>& frame) {
  return std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; });
}

TEST(GameCore, EscHeldFromTheStartPlaysTheIntroThenEnds) {
  GameHarness h;
  h.HoldKey(kKeyEscape, 0);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents);
  const std::vector<std::string> intro = {"sound SOUND1 1", "present x51", "wait 1500",
                                          "present x102", "tune MUSIC1 3"};
  EXPECT_EQ(h.Outline(), intro);
}

TEST(GameCore, PlatformThatCannotStartEndsWithMinusOneAndLoadsNothing) {
  headless::Options options;
  options.fail_display = true;
  GameHarness h(options);
  EXPECT_EQ(h.Run(), -1);
  EXPECT_EQ(h.Presents(), 0);
  EXPECT_TRUE(headless::Log().empty());
  EXPECT_EQ(Assets.TitleImage, -1);
  EXPECT_EQ(Sound(1), -1);
}

TEST(GameCore, QuitDuringTheLogoHoldEndsTheHoldAndTheLoopBeforeItsFirstPass) {
  GameHarness h;
  h.QuitAt(51);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents);
  std::vector<headless::Event> presents = h.Events(headless::Event::kPresent);
  ASSERT_EQ(presents.size(), static_cast<size_t>(kIntroPresents));
  // From the last logo frame to the first scatter frame: well short of 1500 ms.
  EXPECT_LT(presents[51].micros - presents[50].micros, 500'000u);
}

TEST(GameCore, EachTitlePassPresentsOnceUntilEsc) {
  GameHarness h;
  h.HoldKey(kKeyEscape, kIntroPresents + 5);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents + 5);
  EXPECT_EQ(State.Scene, kSceneTitle);
}

TEST(GameCore, RunGameCanRunTwiceInOneProcess) {
  GameHarness h;
  h.HoldKey(kKeyEscape, 0);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), 2 * kIntroPresents);
}

TEST(GameCore, UnknownSceneShowsBlackFramesAndEscStillWorks) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  h.OnPump([](int presents) {
    if (presents == kIntroPresents) State.Scene = 99;
  });
  h.HoldKey(kKeyEscape, kIntroPresents + 3);
  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(h.Presents(), kIntroPresents + 3);
  for (int i = kIntroPresents; i < kIntroPresents + 3; ++i) {
    EXPECT_TRUE(AllBlack(headless::Frames()[i])) << "frame " << i;
  }
  EXPECT_EQ(State.Scene, 99);
}

TEST(GameCore, ResetChordRestartsTheTitleTuneEveryPassAndResetsTheState) {
  GameHarness h;
  // A game in the middle of a battle, in a scene nothing draws, so only the
  // loop and the chord act on it.
  h.OnPump([](int presents) {
    if (presents != kIntroPresents) return;
    State.Scene = 99;
    State.Round = 3;
    State.BattleStep = 12;
    State.PlayerHp = 800;
    State.PlayerMaxHp = 4000;
    State.OpponentHp = 700;
    State.OpponentMaxHp = 1500;
    State.HolyPower = 33;
    State.PowerFlags[0] = State.PowerFlags[1] = State.PowerFlags[2] = 1;
    State.HealUsed = 1;
    State.PowerAmount = 55;
    State.MaxHpChordLatch = 1;
    State.CreditsScrollY = 12.5;
  });
  h.HoldKey(kKeyLeftShift, kIntroPresents, kIntroPresents + 3);
  h.HoldKey(kKeyR, kIntroPresents, kIntroPresents + 3);
  h.HoldKey(kKeyEscape, kIntroPresents + 4);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents + 4);

  GameState expected;
  expected.PowerAmount = 55;      // not touched by the reset
  // The latch survives a reset, but the title passes that follow with Shift
  // down and U up clear it.
  expected.MaxHpChordLatch = 0;
  expected.CreditsScrollY = 12.5;
  EXPECT_TRUE(State == expected);

  // The intro's start, then one per pass with both keys down, each looped.
  std::vector<std::string> tunes(4, "MUSIC1");
  EXPECT_EQ(h.TunesStarted(), tunes);
  for (const headless::Event& e : h.Events(headless::Event::kMidiStart)) {
    EXPECT_EQ(e.mode, kPlayLoop);
  }
}

TEST(GameCore, ResetChordNeedsLeftShiftAndR) {
  const std::vector<std::vector<int>> held = {
      {kKeyLeftShift, kKeyRightShift}, {kKeyR}, {kKeyRightShift, kKeyR}};
  for (const std::vector<int>& keys : held) {
    SCOPED_TRACE(keys.size());
    GameHarness h;
    h.OnPump([](int presents) {
      if (presents == kIntroPresents) State.Scene = 99;
    });
    for (int key : keys) h.HoldKey(key, kIntroPresents);
    h.HoldKey(kKeyEscape, kIntroPresents + 2);
    h.Run();
    EXPECT_EQ(State.Scene, 99);
    EXPECT_EQ(h.TunesStarted(), std::vector<std::string>{"MUSIC1"});  // the intro's
  }
}

TEST(GameCore, IntroAssemblesTheLogoScattersItAndAssemblesTheTitle) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  h.HoldKey(kKeyEscape, 0);
  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(h.Presents(), kIntroPresents);
  const auto& frames = headless::Frames();
  // Tiles at home: the logo ends the assembly and starts the scatter whole;
  // the title ends the intro.
  EXPECT_TRUE(frames[50] == frames[51]);
  EXPECT_FALSE(AllBlack(frames[50]));
  EXPECT_FALSE(frames[50] == frames[152]);
  EXPECT_FALSE(AllBlack(frames[152]));
  // The scatter's first frame is the logo, not a scatter of the title.
  EXPECT_FALSE(frames[51] == frames[152]);
}

TEST(GameState, StartValues) {
  GameState s;
  EXPECT_EQ(s.Scene, 10);
  EXPECT_EQ(s.Round, 0);
  EXPECT_EQ(s.BattleStep, 0);
  EXPECT_EQ(s.PlayerMaxHp, 1000);
  EXPECT_EQ(s.CreditsScrollY, 522.0);
  // The start equals a reset of anything the reset touches.
  GameState reset = s;
  State = s;
  ResetGame();
  EXPECT_TRUE(State == reset);
}

TEST(GameState, ResetTwiceEqualsOnce) {
  State = GameState{};
  State.Scene = 30;
  State.Round = 6;
  State.BattleStep = 18;
  State.PlayerHp = 1;
  State.PlayerMaxHp = 9000;
  State.OpponentHp = 2;
  State.OpponentMaxHp = 2500;
  State.HolyPower = 50;
  for (uint8_t& f : State.PowerFlags) f = 1;
  State.HealUsed = 1;
  State.PlayerClicked = 1;
  State.OpponentClicked = 1;
  State.PlayerCell[0] = 400;
  State.OpponentCell[1] = 390;
  State.CreditsLines[3][0] = 'x';
  ResetGame();
  GameState once = State;
  ResetGame();
  EXPECT_TRUE(State == once);
  EXPECT_EQ(once.Scene, 10);
  EXPECT_EQ(once.Round, 0);
  EXPECT_EQ(once.PlayerMaxHp, 1000);
  EXPECT_EQ(once.HolyPower, 0);
  EXPECT_EQ(once.PowerFlags[3], 0);
  // What the battle screen and the credits own survives.
  EXPECT_EQ(once.PlayerClicked, 1);
  EXPECT_EQ(once.PlayerCell[0], 400);
  EXPECT_EQ(once.CreditsLines[3][0], 'x');
  State = GameState{};
}

TEST(AssetCatalogue, EveryAssetLoadsAtStartUp) {
  GameHarness h;
  ASSERT_TRUE(h.Boot());
  for (int i = 0; i < 6; ++i) EXPECT_NE(Assets.BackImages[i], -1) << "BACK" << i + 1;
  for (int i = 0; i < 7; ++i) EXPECT_NE(Assets.CharaImages[i], -1) << "CHARA" << i + 1;
  EXPECT_NE(Assets.LogoImage, -1);
  EXPECT_NE(Assets.TitleImage, -1);
  EXPECT_NE(Assets.PowerIconImage, -1);
  EXPECT_NE(Assets.OffscreenImage, -1);
  for (int n = 1; n <= 11; ++n) EXPECT_NE(Sound(n), -1) << "SOUND" << n;
  for (int n = 1; n <= 42; ++n) EXPECT_NE(Voice(n), -1) << "VOICE" << n;
  for (int n = 1; n <= 8; ++n) EXPECT_NE(Music(n), -1) << "MUSIC" << n;
}

TEST(AssetCatalogue, WithoutSoundTheGameStillPlaysTheIntro) {
  headless::Options options;
  options.fail_audio = true;
  GameHarness h(options);
  h.HoldKey(kKeyEscape, kIntroPresents + 1);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents + 1);
  EXPECT_EQ(Sound(1), -1);
  EXPECT_EQ(Music(8), -1);
  EXPECT_NE(Assets.TitleImage, -1);
}

struct RoundCase {
  const char* banner;
  const char* name;
  int max_hp, divisor, tune;
};

// Shift-JIS bytes of the texts.
constexpr RoundCase kRounds[kRoundCount] = {
    {"91 E6 82 50 89 F1 90 ED", "83 41 83 49 83 58", 600, 10, 2},
    {"91 E6 82 51 89 F1 90 ED", "96 6B 94 92 93 D8", 800, 9, 2},
    {"91 E6 82 52 89 F1 90 ED", "82 BD 82 BE 82 B5", 1000, 8, 3},
    {"91 E6 82 53 89 F1 90 ED", "83 49 83 6A 8C 4E", 1500, 7, 3},
    {"8D C5 8F 49 89 F1 90 ED", "82 A8 82 BD 82 DC", 2000, 6, 4},
    {"97 A0 83 58 83 65 81 5B 83 57", "83 73 83 93 8E 71", 2500, 3, 8},
};

TEST(RoundTable, RowsAsTheGameShowsThem) {
  for (int r = 0; r < kRoundCount; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(HexBytes(RoundTable[r].BannerText), kRounds[r].banner);
    EXPECT_EQ(HexBytes(RoundTable[r].OpponentName), kRounds[r].name);
    EXPECT_EQ(RoundTable[r].MaxHp, kRounds[r].max_hp);
    EXPECT_EQ(RoundTable[r].ClickDivisor, kRounds[r].divisor);
    EXPECT_EQ(RoundTable[r].BattleTune, kRounds[r].tune);
  }
}

TEST(RoundTable, PicturesAndVoicesFollowTheIndex) {
  EXPECT_EQ(BackgroundNumber(0), 1);
  EXPECT_EQ(OpponentSheetNumber(5), 7);
  EXPECT_EQ(EntryVoiceNumber(0), 7);
  EXPECT_EQ(AttackVoiceNumber(1, 2), 16);
  EXPECT_EQ(PlayerBeatenVoiceNumber(4), 35);
  EXPECT_EQ(OpponentBeatenVoiceNumber(5), 42);
}

}  // namespace
