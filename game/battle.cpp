// The battle scene's frame: one pass runs the handler of the current step,
// plus the two helpers every step uses, the battle text lines and the
// hit-point fill message.
#include <cstdio>

#include "game.h"
#include "platform.h"

void RunBattlePass(BattleLocals& b) {
  switch (State.BattleStep) {
    case 0: BattleStep0(b); break;
    case 1: BattleStep1(b); break;
    case 2: BattleStep2(b); break;
    case 3: BattleStep3(b); break;
    case 4: BattleStep4(b); break;
    case 5: BattleStep5(b); break;
    case 6: BattleStep6(b); break;
    case 7: BattleStep7(b); break;
    case 8: BattleStep8(b); break;
    case 9: BattleStep9(b); break;
    case 10: BattleStep10(b); break;
    case 11: BattleStep11(b); break;
    case 12: BattleStep12(b); break;
    case 13: BattleStep13(b); break;
    case 14: BattleStep14(b); break;
    case 15: BattleStep15(b); break;
    case 16: BattleStep16(b); break;
    case 17: BattleStep17(b); break;
    case 18: BattleStep18(b); break;
    default: break;  // no step: the pass presents the cleared screen
  }
}

namespace {
constexpr int kLineX = 222;
constexpr int kLineY[3] = {85, 110, 135};  // lines 1, 2 and 3
constexpr int kFillTextSize = 24;
}  // namespace

void DrawBattleLine(int line, const char* text, Rgb colour) {
  if (line < 1 || line > 3) return;
  DrawTextAt(kLineX, kLineY[line - 1], text,
             PackColour(colour.r, colour.g, colour.b), 0);
}

// The caller has already set the hit points that fill; the message stays on
// screen while SOUND3 plays to its end.
void ShowHpFill(const char* name, int amount) {
  char text[kTextBufferBytes];
  DrawBattleHud();
  SetTextSize(kFillTextSize);
  DrawBattleLine(1, name, kYellow);
  std::snprintf(text, sizeof text, "+%d", amount);
  DrawBattleLine(2, text, kYellow);
  PresentFrame();
  PlaySoundClip(Sound(3), kPlayWait, 1);
}
