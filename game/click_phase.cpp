// What the player's and the opponent's turns share: the clock the click
// phases run on, the three lines they show while they run, and the damage
// message that follows.
#include <cstdio>

#include "game.h"
#include "platform.h"

namespace {
constexpr int kDamageMessageEnd = 40;  // entered at 1: 39 passes
}  // namespace

int32_t PhaseElapsed(uint32_t phase_start) {
  return static_cast<int32_t>(ReadMillisecondClock(0) - phase_start);
}

// The seconds left come from a clock read of their own, after the phase's
// end test: a pass may show 0 while its phase still runs one more pass.
void DrawClickPhaseLines(BattleLocals& b, const char* sign, int power) {
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%d × %d ＝", b.ClickCount,
                b.Multiplier);
  DrawBattleLine(1, b.TextBuffer, kWhite);
  if (sign != nullptr) {
    std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%d %s %d", AttackBase(b), sign, power);
  } else {
    std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%d", AttackBase(b));
  }
  DrawBattleLine(2, b.TextBuffer, kYellow);
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "あと%d秒",
                3 - PhaseElapsed(b.PhaseStart) / 1000);
  DrawBattleLine(3, b.TextBuffer, kYellow);
}

void ShowDamageMessage(BattleLocals& b, const char* line2, int hit_sound, int& hp,
                       int damage, int next_step) {
  DrawBattleLine(1, b.TextBuffer, kWhite);
  DrawBattleLine(2, line2, kWhite);
  b.StepTimer += 1;
  if (b.StepTimer >= kDamageMessageEnd) {
    b.StepTimer = 0;
    State.BattleStep = next_step;
    PlaySoundClip(Sound(hit_sound), kPlayBackground, 1);
    hp -= damage;
    if (hp < 0) hp = 0;
  }
}
