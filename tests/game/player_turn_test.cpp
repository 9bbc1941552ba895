// The player's turn driven pass by pass in the headless back end: press
// edges, the multiplier roll, the 3000 ms phase, the gauge and the power
// flags, the heal, the attack voice and the damage message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"
#include "test_helpers.h"

namespace {

// Puts the millisecond clock at ms from now on.
void SetClockTo(uint32_t ms) {
  headless::SetClockOffset(0);
  headless::SetClockOffset(ms - headless::NowMillis());
}

class PlayerTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    h.OnPump([this](int) { headless::SetMouse(mouse); });
    crt::srand(7);
    State.Scene = kSceneBattle;
    State.Round = 0;
    State.PlayerHp = State.PlayerMaxHp = 1000;
    State.OpponentHp = State.OpponentMaxHp = 600;
    StartPhase();
  }

  // As step 9 leaves it.
  void StartPhase() {
    State.BattleStep = 10;
    b.ClickCount = 0;
    b.Multiplier = 1;
    b.PhaseStart = ReadMillisecondClock(0);
  }
  void Pass() {
    PumpMessages();
    RunBattlePass(b);
  }
  void Click() {
    mouse = 1;
    Pass();
    mouse = 0;
    Pass();
  }
  void Clicks(int n) {
    for (int i = 0; i < n; ++i) Click();
  }
  void Settle() {
    headless::AdvanceMillis(3000);
    Pass();
  }
  std::vector<std::string> Played() { return h.SoundsPlayed(); }

  GameHarness h{kKeepLastFrame};
  BattleLocals b;
  int mouse = 0;
};

struct SettleCase {
  int gauge_before;
  int clicks;
  int gauge_after;
  int hp_gain;
  uint8_t flags[4];
};

TEST_F(PlayerTurn, ClicksBeyondThirtyFillTheGaugeAndRaiseHitPoints) {
  const SettleCase cases[] = {
      {0, 30, 0, 0, {0, 0, 0, 0}},      // 30 clicks change nothing
      {0, 31, 1, 10, {0, 0, 0, 0}},     // the 31st gives a point and 10 hp
      {45, 40, 50, 100, {1, 1, 1, 1}},  // the cap keeps 5 points out, not the hp
      {15, 35, 20, 50, {1, 0, 0, 0}},   // reaching 20 sets flag 1
      {28, 33, 31, 30, {1, 1, 0, 0}},
      {39, 31, 40, 10, {1, 1, 1, 0}},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "gauge " << c.gauge_before << " + " << c.clicks);
    State.HolyPower = c.gauge_before;
    for (uint8_t& f : State.PowerFlags) f = 0;
    State.PlayerHp = 700;
    State.PlayerMaxHp = 900;
    StartPhase();
    Clicks(c.clicks);
    ASSERT_EQ(State.BattleStep, 10);
    Settle();
    EXPECT_EQ(State.BattleStep, 11);
    EXPECT_EQ(b.StepTimer, 0);
    EXPECT_EQ(b.ClickCount, c.clicks);
    EXPECT_EQ(State.HolyPower, c.gauge_after);
    EXPECT_EQ(State.PlayerHp, 700 + c.hp_gain);
    EXPECT_EQ(State.PlayerMaxHp, 900 + c.hp_gain);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(State.PowerFlags[i], c.flags[i]) << "flag " << i + 1;
    // This very attack already earns the flags it set.
    const int base = AttackBase(b);
    const int bonus = c.flags[3] ? 2 * base / 3 : c.flags[0] ? base / 3 : 0;
    EXPECT_EQ(State.PowerAmount, bonus);
  }
}

TEST_F(PlayerTurn, SettlingNeverClearsAFlag) {
  State.HolyPower = 10;
  State.PowerFlags[0] = State.PowerFlags[3] = 1;  // as an earlier phase left them
  Clicks(5);
  Settle();
  EXPECT_EQ(State.PowerFlags[0], 1);
  EXPECT_EQ(State.PowerFlags[3], 1);
}

struct BonusCase {
  int base;
  uint8_t flag1, flag4;
  int bonus;
};

TEST_F(PlayerTurn, BonusIsAThirdOrTwoThirdsRoundedDown) {
  const BonusCase cases[] = {
      {3, 1, 0, 1},   {3, 1, 1, 2},   {2, 1, 0, 0},    {2, 1, 1, 1},   {100, 1, 0, 33},
      {100, 1, 1, 66}, {100, 0, 0, 0}, {100, 0, 1, 66}, {0, 1, 1, 0},
  };
  for (const BonusCase& c : cases) {
    State.PowerFlags[0] = c.flag1;
    State.PowerFlags[3] = c.flag4;
    EXPECT_EQ(PlayerPowerBonus(c.base), c.bonus)
        << c.base << " flag1 " << int(c.flag1) << " flag4 " << int(c.flag4);
  }
}

// The roll as the game draws it: r decides 1 in 10 unless flag 3 is set;
// otherwise s is drawn, and decides 1 in 6 only with flag 3.
int ModelRoll(bool flag3, int& draws) {
  const int r = crt::rand();
  ++draws;
  if (!flag3 && r % 10 == 0) return 1;
  const int s = crt::rand();
  ++draws;
  return flag3 && s % 6 == 0 ? 1 : 0;
}

TEST_F(PlayerTurn, MultiplierRollDrawsAsSpecifiedAndHitsAtTheRightOdds) {
  for (int flag3 = 0; flag3 <= 1; ++flag3) {
    State.PowerFlags[2] = static_cast<uint8_t>(flag3);
    int rises = 0, total = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      crt::srand(seed);
      int draws = 0, expected = 1;
      for (int i = 0; i < 50; ++i) expected += ModelRoll(flag3 != 0, draws);
      const int after_model = crt::rand();

      crt::srand(seed);
      StartPhase();
      Clicks(50);
      ASSERT_EQ(b.Multiplier, expected) << "seed " << seed;
      ASSERT_EQ(crt::rand(), after_model) << "a click drew the wrong number of values";
      rises += b.Multiplier - 1;
      total += 50;
    }
    const double rate = static_cast<double>(rises) / total;
    if (flag3) {
      EXPECT_NEAR(rate, 1.0 / 6, 0.03);
    } else {
      EXPECT_NEAR(rate, 1.0 / 10, 0.025);
    }
  }
}

// The phase on the 32-bit clock, also where it wraps past 2^32.
TEST_F(PlayerTurn, PhaseEndsAtThreeThousandMillisecondsAcrossTheWrap) {
  for (uint32_t start : {1000u, 0xFFFFFFFFu - 1500u}) {
    SCOPED_TRACE(start);
    SetClockTo(start);
    StartPhase();
    headless::AdvanceMillis(2999);
    Pass();
    EXPECT_EQ(State.BattleStep, 10);
    EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 31 95 62");  // あと1秒
    headless::AdvanceMillis(1);
    Pass();
    EXPECT_EQ(State.BattleStep, 11);
    EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 30 95 62");  // あと0秒
    if (start > 1000u) {
      EXPECT_LT(ReadMillisecondClock(0), b.PhaseStart) << "no wrap";
    }
  }
}

TEST_F(PlayerTurn, PhaseInterruptedByAPauseSettlesOnTheFirstPassBack) {
  Clicks(3);
  headless::AdvanceMillis(5500);
  Pass();
  EXPECT_EQ(State.BattleStep, 11);
  EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 2D 32 95 62");  // あと-2秒
}

TEST_F(PlayerTurn, HeldButtonCountsOnceAndAnUnseenPressCountsNothing) {
  mouse = 1;
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(b.ClickCount, 1);

  mouse = 0;
  Pass();
  mouse = 1;
  PumpMessages();  // pressed and released again before the next pass
  mouse = 0;
  Pass();
  EXPECT_EQ(b.ClickCount, 1);
}

TEST_F(PlayerTurn, LatchCarriesIntoTheNextPhase) {
  mouse = 1;
  Pass();
  Settle();  // still held when the phase ends
  ASSERT_EQ(b.ButtonLatch, 1);
  StartPhase();
  Pass();
  EXPECT_EQ(b.ClickCount, 0) << "a held button must be released first";
  mouse = 0;
  Pass();
  mouse = 1;
  Pass();
  EXPECT_EQ(b.ClickCount, 1);
}

TEST_F(PlayerTurn, ClickInTheSettlingPassCountsWithoutItsPose) {
  Clicks(2);
  h.ClearLog();
  mouse = 1;
  Settle();
  EXPECT_EQ(b.ClickCount, 3);
  EXPECT_EQ(State.BattleStep, 11);
  EXPECT_EQ(State.PlayerClicked, 1) << "the step-11 screen must not take the pose";
  EXPECT_EQ(Played(), std::vector<std::string>{"SOUND4"});
}

// The three texts of a step-10 pass, compared with a screen drawn by hand.
TEST_F(PlayerTurn, PhaseTextsShowTallyBonusAndSecondsLeft) {
  State.HolyPower = 22;
  State.PowerFlags[0] = 1;
  b.ClickCount = 7;
  b.Multiplier = 2;
  headless::AdvanceMillis(500);
  Pass();
  PresentFrame();
  const std::vector<uint16_t> shown = headless::LastFrame();

  DrawBattleHud();
  DrawBattleLine(1, "7 \x81\x7E 2 \x81\x81", kWhite);  // 7 × 2 ＝
  DrawBattleLine(2, "14 \x81\x7B 4", kYellow);          // 14 ＋ 4
  DrawBattleLine(3, "\x82\xA0\x82\xC6" "3\x95\x62", kYellow);  // あと3秒
  PresentFrame();
  EXPECT_TRUE(headless::LastFrame() == shown);

  State.PowerFlags[0] = 0;  // without a flag only the attack base shows
  Pass();
  PresentFrame();
  const std::vector<uint16_t> plain = headless::LastFrame();
  DrawBattleHud();
  DrawBattleLine(1, "7 \x81\x7E 2 \x81\x81", kWhite);
  DrawBattleLine(2, "14", kYellow);
  DrawBattleLine(3, "\x82\xA0\x82\xC6" "3\x95\x62", kYellow);
  PresentFrame();
  EXPECT_TRUE(headless::LastFrame() == plain);
}

TEST_F(PlayerTurn, AttackVoiceFollowsTheAttackBase) {
  const std::pair<int, const char*> cases[] = {
      {0, "VOICE2"},  {49, "VOICE2"},  {50, "VOICE4"},  {51, "VOICE3"},
      {149, "VOICE3"}, {150, "VOICE4"}, {900, "VOICE4"},
  };
  for (const auto& [base, voice] : cases) {
    std::string number = std::string(voice).substr(5);
    EXPECT_EQ(PlayerAttackVoiceNumber(base), std::stoi(number)) << base;
    State.BattleStep = 11;
    b.ClickCount = base;
    b.Multiplier = 1;
    h.ClearLog();
    Pass();
    EXPECT_EQ(State.BattleStep, 12);
    EXPECT_EQ(b.StepTimer, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{voice}) << base;
  }
}

// The heal shows the maximum itself, not the points restored, once a round.
TEST_F(PlayerTurn, HealOfFlagFourFillsOnceAndShowsTheMaximum) {
  for (uint8_t& f : State.PowerFlags) f = 1;
  State.HolyPower = 50;
  State.PlayerHp = 300;
  State.PlayerMaxHp = 900;
  State.BattleStep = 11;
  b.ClickCount = 10;
  h.ClearLog();
  Pass();
  const std::vector<uint16_t> heal_screen = headless::LastFrame();
  EXPECT_EQ(State.PlayerHp, 900);
  EXPECT_EQ(State.HealUsed, 1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"SOUND3", "VOICE2"}));

  State.BattleStep = 11;  // the screen as the heal drew it
  ShowHpFill("\x82\xDC\x82\xB3\x82\xA8", 900);  // まさお, +900
  EXPECT_TRUE(headless::LastFrame() == heal_screen);
  ShowHpFill("\x82\xDC\x82\xB3\x82\xA8", 600);
  EXPECT_FALSE(headless::LastFrame() == heal_screen) << "the texts did not draw";

  State.PlayerHp = 500;  // a later exchange of the same round
  State.BattleStep = 11;
  h.ClearLog();
  Pass();
  EXPECT_EQ(State.PlayerHp, 500);
  EXPECT_EQ(Played(), std::vector<std::string>{"VOICE2"});
}

struct DamageCase {
  int clicks, multiplier, bonus, hp_before, hp_after;
};

TEST_F(PlayerTurn, DamageMessageLasts39PassesThenTheBarFalls) {
  const DamageCase cases[] = {
      {5, 3, 0, 600, 585},
      {40, 4, 106, 200, 0},  // more than is left stops at 0
      {0, 1, 0, 600, 600},   // a phase without clicks
  };
  for (const DamageCase& c : cases) {
    State.BattleStep = 12;
    b.StepTimer = 1;
    b.ClickCount = c.clicks;
    b.Multiplier = c.multiplier;
    State.PowerAmount = c.bonus;
    State.OpponentHp = c.hp_before;
    h.ClearLog();
    int passes = 0;
    while (State.BattleStep == 12 && passes < 100) {
      Pass();
      ++passes;
      if (State.BattleStep == 12) {
        EXPECT_EQ(State.OpponentHp, c.hp_before);
      }
    }
    EXPECT_EQ(passes, 39);
    EXPECT_EQ(State.BattleStep, 13);
    EXPECT_EQ(b.StepTimer, 0);
    EXPECT_EQ(State.OpponentHp, c.hp_after);
    EXPECT_EQ(Played(), std::vector<std::string>{"SOUND11"});
  }
  // アオスに0
  EXPECT_EQ(HexBytes(b.TextBuffer), "83 41 83 49 83 58 82 C9 30");
}

}  // namespace
