// What the player's and the opponent's click phases share: the clock they
// run on and the three lines they show while they run.
#include <cstdio>

#include "game.h"
#include "platform.h"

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
