// The opponent's turn driven pass by pass in the headless back end: the
// announcement, the click rolls and their rate per pass, the reduction by the
// power flags, the attack voice and the damage message.
#include <gtest/gtest.h>

#include <cmath>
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

class OpponentTurn : public ::testing::Test {
 protected:
  explicit OpponentTurn(const headless::Options& options = kKeepLastFrame) : h(options) {}
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    crt::srand(11);
    State.Scene = kSceneBattle;
    State.Round = 0;
    State.PlayerHp = State.PlayerMaxHp = 1000;
    State.OpponentHp = State.OpponentMaxHp = 600;
  }

  // As step 14 leaves it.
  void StartPhase(int round) {
    State.Round = round;
    State.BattleStep = 15;
    b.StepTimer = 1;
    b.ClickCount = 0;
    b.Multiplier = 1;
    b.OpponentClickDivisor = RoundTable[round].ClickDivisor;
    b.PhaseStart = ReadMillisecondClock(0);
  }
  void Pass() {
    PumpMessages();
    RunBattlePass(b);
  }
  // One pass of the frame loop as the game runs it, ending with a present.
  void FramePass() { RunFramePass(b); }

  GameHarness h;
  BattleLocals b;
};

TEST_F(OpponentTurn, AnnouncementLasts61PassesAndArmsThePhase) {
  for (int round : {0, 5}) {
    State.Round = round;
    State.BattleStep = 14;
    b.StepTimer = 0;
    b.ClickCount = 99;
    b.Multiplier = 7;
    int passes = 0;
    while (State.BattleStep == 14 && passes < 200) {
      Pass();
      ++passes;
    }
    EXPECT_EQ(passes, 61);
    EXPECT_EQ(State.BattleStep, 15);
    EXPECT_EQ(b.StepTimer, 1);
    EXPECT_EQ(b.ClickCount, 0);
    EXPECT_EQ(b.Multiplier, 1);
    EXPECT_EQ(b.OpponentClickDivisor, RoundTable[round].ClickDivisor);
    EXPECT_EQ(b.PhaseStart, ReadMillisecondClock(0));
  }
  // ピン子の攻撃！
  EXPECT_EQ(HexBytes(b.TextBuffer), "83 73 83 93 8E 71 82 CC 8D 55 8C 82 81 49");
  State.Round = 0;
  State.BattleStep = 14;
  Pass();
  EXPECT_EQ(HexBytes(b.TextBuffer), "83 41 83 49 83 58 82 CC 8D 55 8C 82 81 49");  // アオスの攻撃！
}

struct ReductionCase {
  int base;
  uint8_t flag1, flag4;
  int reduction;
};

TEST_F(OpponentTurn, ReductionIsAQuarterOrThreeQuartersRoundedDown) {
  const ReductionCase cases[] = {
      {7, 1, 0, 1},  {100, 1, 0, 25}, {7, 1, 1, 5},   {3, 1, 1, 2}, {1, 1, 1, 0},
      {100, 1, 1, 75}, {7, 0, 0, 0},   {100, 0, 1, 75}, {1, 1, 0, 0},
  };
  for (const ReductionCase& c : cases) {
    State.PowerFlags[0] = c.flag1;
    State.PowerFlags[3] = c.flag4;
    EXPECT_EQ(OpponentPowerReduction(c.base), c.reduction)
        << c.base << " flag1 " << int(c.flag1) << " flag4 " << int(c.flag4);
    if (c.base > 0) {
      EXPECT_GE(c.base - OpponentPowerReduction(c.base), 1);
    }
  }
}

// The quotients stand for the attack base times 0.25 or 0.75 in double
// precision, truncated: equal for every attack base a phase can reach
// (at most n(n + 1) after n passes, far below this bound).
TEST_F(OpponentTurn, IntegerReductionEqualsTheTruncatedDoubleProduct) {
  for (int base = 0; base <= 10'000'000; ++base) {
    ASSERT_EQ(base / 4, static_cast<int>(base * 0.25)) << base;
    ASSERT_EQ(3 * base / 4, static_cast<int>(base * 0.75)) << base;
  }
}

// One roll per pass, and a second only after a click.
TEST_F(OpponentTurn, EachPassRollsOnceAndAClickRollsTheMultiplier) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    StartPhase(static_cast<int>(seed % 6));
    crt::srand(seed);
    int clicks = 0, multiplier = 1;
    for (int i = 0; i < 150; ++i) {
      if (crt::rand() % b.OpponentClickDivisor == 0) {
        ++clicks;
        if (crt::rand() % 5 == 0) ++multiplier;
      }
    }
    const int after_model = crt::rand();
    crt::srand(seed);
    for (int i = 0; i < 150; ++i) Pass();
    ASSERT_EQ(State.BattleStep, 15);
    EXPECT_EQ(b.ClickCount, clicks) << seed;
    EXPECT_EQ(b.Multiplier, multiplier) << seed;
    EXPECT_EQ(crt::rand(), after_model) << seed;
  }
}

TEST_F(OpponentTurn, PhaseEndsAtThreeThousandMillisecondsAcrossTheWrap) {
  for (uint32_t start : {1000u, 0xFFFFFFFFu - 1500u}) {
    SCOPED_TRACE(start);
    SetClockTo(start);
    State.PowerFlags[0] = 1;
    StartPhase(0);
    headless::AdvanceMillis(2999);
    Pass();
    EXPECT_EQ(State.BattleStep, 15);
    EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 31 95 62");  // あと1秒
    headless::AdvanceMillis(1);
    Pass();
    EXPECT_EQ(State.BattleStep, 16);
    EXPECT_EQ(State.PowerAmount, AttackBase(b) / 4);
    EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 30 95 62");  // あと0秒
    EXPECT_EQ(b.StepTimer, 1);
    if (start > 1000u) {
      EXPECT_LT(ReadMillisecondClock(0), b.PhaseStart) << "no wrap";
    }
  }
}

TEST_F(OpponentTurn, PhaseInterruptedByAPauseEndsOnTheFirstPassBack) {
  StartPhase(2);
  Pass();
  headless::AdvanceMillis(5500);
  Pass();
  EXPECT_EQ(State.BattleStep, 16);
  EXPECT_EQ(HexBytes(b.TextBuffer), "82 A0 82 C6 2D 32 95 62");  // あと-2秒
}

TEST_F(OpponentTurn, PhaseTextsShowTallyReductionAndSecondsLeft) {
  State.PowerFlags[0] = 1;
  StartPhase(0);
  b.OpponentClickDivisor = 1 << 20;  // no click in this pass
  b.ClickCount = 9;
  b.Multiplier = 3;
  headless::AdvanceMillis(1200);
  Pass();
  PresentFrame();
  const std::vector<uint16_t> shown = headless::LastFrame();

  DrawBattleHud();
  DrawBattleLine(1, "9 \x81\x7E 3 \x81\x81", kWhite);  // 9 × 3 ＝
  DrawBattleLine(2, "27 \x81\x7C 6", kYellow);          // 27 － 6
  DrawBattleLine(3, "\x82\xA0\x82\xC6" "2\x95\x62", kYellow);  // あと2秒
  PresentFrame();
  EXPECT_TRUE(headless::LastFrame() == shown);
}

// A click in the pass that ends the phase counts in full, but that pass is
// drawn as step 16: the flag survives and the next phase opens with the pose.
TEST_F(OpponentTurn, ClickInTheEndingPassCountsWithoutItsPose) {
  State.PowerFlags[0] = 1;
  StartPhase(0);
  b.OpponentClickDivisor = 1;  // every roll is a click
  b.ClickCount = 8;
  State.OpponentClicked = 0;
  crt::srand(5);
  crt::rand();  // the click roll
  const int multiplier = crt::rand() % 5 == 0 ? 2 : 1;
  const int after = crt::rand();
  crt::srand(5);
  h.ClearLog();
  headless::AdvanceMillis(3000);
  Pass();
  EXPECT_EQ(State.BattleStep, 16);
  EXPECT_EQ(b.StepTimer, 1);
  EXPECT_EQ(b.ClickCount, 9);
  EXPECT_EQ(b.Multiplier, multiplier);
  EXPECT_EQ(crt::rand(), after) << "one click roll and one multiplier roll";
  EXPECT_EQ(State.PowerAmount, 9 * multiplier / 4);
  EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{"SOUND5"});
  EXPECT_EQ(State.OpponentClicked, 1);

  State.BattleStep = 16;  // on through the voice to the next phase
  Pass();
  StartPhase(0);
  b.OpponentClickDivisor = 1 << 20;
  Pass();
  EXPECT_EQ(State.OpponentCell[0], 200);
  EXPECT_EQ(State.OpponentCell[1], 390);
  EXPECT_EQ(State.OpponentClicked, 0);
}

TEST_F(OpponentTurn, AttackVoiceFollowsTheAttackBase) {
  const int bases[] = {0, 59, 60, 61, 179, 180, 500};
  const int index[] = {0, 0, 2, 1, 1, 2, 2};  // first, third or second voice
  for (int round : {0, 5}) {
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(OpponentAttackVoiceIndex(bases[i]), index[i]) << bases[i];
      State.Round = round;
      State.BattleStep = 16;
      b.StepTimer = 1;
      b.ClickCount = bases[i];
      b.Multiplier = 1;
      h.ClearLog();
      Pass();
      EXPECT_EQ(State.BattleStep, 17);
      EXPECT_EQ(b.StepTimer, 1);
      const std::string voice = "VOICE" + std::to_string(8 + 6 * round + index[i]);
      EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{voice}) << bases[i];
    }
  }
}

struct DamageCase {
  int clicks, multiplier, reduction, hp_before, hp_after;
};

TEST_F(OpponentTurn, DamageMessageLasts39PassesThenTheBarFalls) {
  const DamageCase cases[] = {
      {0, 1, 0, 1000, 1000},  // no click: zevは0 and no loss
      {30, 2, 15, 500, 455},
      {60, 9, 135, 200, 0},  // more than is left stops at 0
  };
  for (const DamageCase& c : cases) {
    State.BattleStep = 17;
    b.StepTimer = 1;
    b.ClickCount = c.clicks;
    b.Multiplier = c.multiplier;
    State.PowerAmount = c.reduction;
    State.PlayerHp = c.hp_before;
    h.ClearLog();
    int passes = 0;
    while (State.BattleStep == 17 && passes < 100) {
      Pass();
      ++passes;
      if (State.BattleStep == 17) {
        EXPECT_EQ(State.PlayerHp, c.hp_before);
      }
    }
    EXPECT_EQ(passes, 39);
    EXPECT_EQ(State.BattleStep, 18);
    EXPECT_EQ(b.StepTimer, 0);
    EXPECT_EQ(State.PlayerHp, c.hp_after);
    EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{"SOUND6"});
  }
  EXPECT_EQ(HexBytes(b.TextBuffer), "7A 65 76 82 CD 34 30 35");  // zevは405
}

// The rolls depend on neither sound nor pictures; without them the many
// phases below run fast.
class OpponentClickRate : public OpponentTurn {
 protected:
  OpponentClickRate() : OpponentTurn(Silent()) {}
  static headless::Options Silent() {
    headless::Options o;
    o.fail_audio = true;
    return o;
  }
};

// The opponent's strength follows the pass rate: one roll per pass over a
// phase of fixed length in milliseconds.
TEST_F(OpponentClickRate, FollowsThePassRate) {
  Assets = MissingAssets();
  constexpr int kPhases = 40;
  for (int hz : {60, 120}) {
    headless::SetRefreshRate(hz);
    for (int round = 0; round < kRoundCount; ++round) {
      SCOPED_TRACE(testing::Message() << hz << " Hz, round " << round);
      crt::srand(1000u + static_cast<unsigned>(round * 7 + hz));
      double sum = 0;
      int passes_min = 1 << 30, passes_max = 0;
      for (int phase = 0; phase < kPhases; ++phase) {
        StartPhase(round);
        int passes = 0;
        while (State.BattleStep == 15) {
          FramePass();
          ++passes;
        }
        passes_min = std::min(passes_min, passes);
        passes_max = std::max(passes_max, passes);
        sum += b.ClickCount;
      }
      const double expected_passes = 3 * hz;
      EXPECT_GE(passes_min, expected_passes);
      EXPECT_LE(passes_max, expected_passes + 2);
      const double p = 1.0 / RoundTable[round].ClickDivisor;
      const double mean = sum / kPhases;
      const double se = std::sqrt(expected_passes * p * (1 - p) / kPhases);
      EXPECT_NEAR(mean, expected_passes * p, 4.5 * se + 1.0 * p);
    }
  }
}

}  // namespace
