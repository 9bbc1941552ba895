// The battle scene's frame: one pass runs the handler of the current step,
// plus the two helpers every step uses, the battle text lines and the
// hit-point fill message.
#include <cstdio>

#include "game.h"
#include "platform.h"

void RunBattlePass(BattleLocals& b) {
  switch (State.BattleStep) {
    case kStepRoundOpening: BattleStep0(b); break;
    case kStepPauseBeforePlayer: BattleStep1(b); break;
    case kStepPlayerEnters: BattleStep2(b); break;
    case kStepPauseBeforeOpponent: BattleStep3(b); break;
    case kStepOpponentEnters: BattleStep4(b); break;
    case kStepPlayerAnnounced: BattleStep5(b); break;
    case kStepReady: BattleStep6(b); break;
    case kStepReadyHeld: BattleStep7(b); break;
    case kStepGo: BattleStep8(b); break;
    case kStepGoHeld: BattleStep9(b); break;
    case kStepPlayerClicks: BattleStep10(b); break;
    case kStepPlayerAttacks: BattleStep11(b); break;
    case kStepPlayerHits: BattleStep12(b); break;
    case kStepOpponentLoses: BattleStep13(b); break;
    case kStepOpponentAnnounced: BattleStep14(b); break;
    case kStepOpponentClicks: BattleStep15(b); break;
    case kStepOpponentAttacks: BattleStep16(b); break;
    case kStepOpponentHits: BattleStep17(b); break;
    case kStepPlayerLoses: BattleStep18(b); break;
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
