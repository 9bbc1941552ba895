// The player's turn: the click phase (step 10), the heal and the attack voice
// (step 11) and the damage message (step 12), with the holy-power gauge, the
// power flags and the bonus they give.
#include <climits>
#include <cstdio>

#include "game.h"
#include "platform.h"
#include "round_table.h"

namespace {

constexpr int kFreeClicks = 30;  // clicks beyond these fill the gauge
constexpr int kHpPerExtraClick = 10;

// Gauge points that set power flags 1 to 4.
constexpr int kPowerThresholds[4] = {20, 30, 40, 50};

constexpr VoiceBand kPlayerAttackVoices[] = {
    {49, 2},       // a small attack
    {50, 4},       // exactly 50 already earns the big voice
    {149, 3},      // a strong attack
    {INT_MAX, 4},  // 150 and more
};

// With flag 3 clear r decides (1 in 10) and a miss still draws s; with flag 3
// set r is wasted and s decides (1 in 6).
void RollMultiplier(BattleLocals& b) {
  const int r = crt::rand();
  if (!PowerFlag(3) && r % 10 == 0) {
    b.Multiplier += 1;
    return;
  }
  const int s = crt::rand();
  if (PowerFlag(3) && s % 6 == 0) b.Multiplier += 1;
}

void CountClick(BattleLocals& b) {
  PlaySoundClip(Sound(4), kPlayBackground, 1);
  b.ClickCount += 1;
  State.PlayerClicked = 1;
  b.ButtonLatch = 1;
  RollMultiplier(b);
}

// Every click beyond 30 counts for the hit points, also those the cap keeps
// out of the gauge.
void SettlePhase(BattleLocals& b) {
  if (b.ClickCount > kFreeClicks) {
    const int extra = b.ClickCount - kFreeClicks;
    State.HolyPower += extra;
    if (State.HolyPower > kHolyPowerFull) State.HolyPower = kHolyPowerFull;
    SetPowerFlagsFromGauge();
    State.PlayerMaxHp += kHpPerExtraClick * extra;
    State.PlayerHp += kHpPerExtraClick * extra;
  }
  State.PowerAmount = PlayerPowerBonus(AttackBase(b));
  b.StepTimer = 0;
  State.BattleStep = kStepPlayerAttacks;
}

}  // namespace

void SetPowerFlagsFromGauge() {
  for (int i = 0; i < 4; ++i) {
    if (State.HolyPower >= kPowerThresholds[i]) State.PowerFlags[i] = 1;
  }
}

int PlayerPowerBonus(int attack_base) {
  if (PowerFlag(4)) return (2 * attack_base) / 3;
  if (PowerFlag(1)) return attack_base / 3;
  return 0;
}

int PlayerAttackVoiceNumber(int attack_base) {
  return VoiceForAttack(kPlayerAttackVoices, attack_base);
}

// The click phase: press edges count, 3000 ms on the clock settle it.
void BattleStep10(BattleLocals& b) {
  if ((ReadMouseButtons() & kLeftButton) == 0) {
    b.ButtonLatch = 0;
  } else if (b.ButtonLatch == 0) {
    CountClick(b);
  }
  if (PhaseElapsed(b.PhaseStart) >= kPhaseMillis) SettlePhase(b);

  DrawBattleHud();
  const bool bonus = PowerFlag(4) || PowerFlag(1);
  DrawClickPhaseLines(b, bonus ? "＋" : nullptr, PlayerPowerBonus(AttackBase(b)));
}

// The heal of flag 4, once a round, then the attack voice to its end.
void BattleStep11(BattleLocals& b) {
  if (PowerFlag(4) && State.HealUsed == 0) {
    State.HealUsed = 1;
    State.PlayerHp = State.PlayerMaxHp;
    ShowHpFill("まさお", State.PlayerMaxHp);
  }
  b.StepTimer = 1;
  PlaySoundClip(Voice(PlayerAttackVoiceNumber(AttackBase(b))), kPlayWait, 1);
  State.BattleStep = kStepPlayerHits;
  DrawBattleHud();
}

// The damage message; the opponent's bar falls as the step ends.
void BattleStep12(BattleLocals& b) {
  const int damage = AttackBase(b) + State.PowerAmount;
  DrawBattleHud();
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%sに%d",
                RoundTable[State.Round].OpponentName, damage);
  ShowDamageMessage(b, "のダメージ！", 11, State.OpponentHp, damage, kStepOpponentLoses);
}
