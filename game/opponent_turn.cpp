// The opponent's turn: the announcement (step 14), the random click phase
// (step 15), the attack voice (step 16) and the damage message (step 17),
// with the cut the player's power flags take off the attack.
#include <climits>
#include <cstdio>

#include "game.h"
#include "platform.h"
#include "round_table.h"

namespace {

constexpr int kAnnouncementEnd = 60;  // tested before the increment: 61 passes
constexpr int kMultiplierOdds = 5;

constexpr VoiceBand kOpponentAttackVoices[] = {
    {59, 0},       // a small attack: the first voice
    {60, 2},       // exactly 60 already earns the third
    {179, 1},      // the second
    {INT_MAX, 2},  // 180 and more: the third
};

const char* OpponentName() { return RoundTable[State.Round].OpponentName; }

// One roll per pass, so the clicks in a phase follow the pass rate.
void RollClick(BattleLocals& b) {
  if (crt::rand() % b.OpponentClickDivisor != 0) return;
  b.ClickCount += 1;
  PlaySoundClip(Sound(5), kPlayBackground, 1);
  if (crt::rand() % kMultiplierOdds == 0) b.Multiplier += 1;
  State.OpponentClicked = 1;
}

}  // namespace

// Integer quotients; they equal the attack base times 0.25 or 0.75 truncated
// for every attack base a phase can reach.
int OpponentPowerReduction(int attack_base) {
  if (PowerFlag(1) && !PowerFlag(4)) return attack_base / 4;
  if (PowerFlag(4)) return (3 * attack_base) / 4;
  return 0;
}

int OpponentAttackVoiceIndex(int attack_base) {
  return VoiceForAttack(kOpponentAttackVoices, attack_base);
}

// "%sの攻撃！"; the last pass arms the opponent's click phase.
void BattleStep14(BattleLocals& b) {
  DrawBattleHud();
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%sの攻撃！", OpponentName());
  DrawBattleLine(1, b.TextBuffer, kWhite);
  if (b.StepTimer >= kAnnouncementEnd) {
    State.BattleStep = kStepOpponentClicks;
    b.StepTimer = 0;
    b.ClickCount = 0;
    b.Multiplier = 1;
    b.OpponentClickDivisor = RoundTable[State.Round].ClickDivisor;
    b.PhaseStart = ReadMillisecondClock(0);
  }
  b.StepTimer += 1;
}

// The opponent's click phase: 3000 ms on the clock.
void BattleStep15(BattleLocals& b) {
  RollClick(b);
  if (PhaseElapsed(b.PhaseStart) >= kPhaseMillis) {
    State.PowerAmount = OpponentPowerReduction(AttackBase(b));
    State.BattleStep = kStepOpponentAttacks;
  }

  DrawBattleHud();
  const bool reduced = PowerFlag(1) || PowerFlag(4);
  DrawClickPhaseLines(b, reduced ? "－" : nullptr, OpponentPowerReduction(AttackBase(b)));
}

// The attack voice to its end; the screen holds the phase's last picture.
void BattleStep16(BattleLocals& b) {
  const int voice = AttackVoiceNumber(State.Round, OpponentAttackVoiceIndex(AttackBase(b)));
  PlaySoundClip(Voice(voice), kPlayWait, 1);
  State.BattleStep = kStepOpponentHits;
  DrawBattleHud();
}

// The damage message; the player's bar falls as the step ends.
void BattleStep17(BattleLocals& b) {
  const int damage = AttackBase(b) - State.PowerAmount;
  DrawBattleHud();
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "zevは%d", damage);
  ShowDamageMessage(b, "くらった！", 6, State.PlayerHp, damage, kStepPlayerLoses);
}
