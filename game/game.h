// The game's routines, one header so every scene and step sees the others.
#pragma once

#include "game_state.h"

// Entry and frame loop.
int RunGame();
void IntroSequence();

// Scenes.
void UpdateTitle();
void RunBattlePass(BattleLocals& b);
void StartCredits();
void UpdateCredits(BattleLocals& b);

// Effects with frame loops of their own.
void AssembleTiles(int image);
void ScatterTiles(int image);
void ShowBanner(const char* text);

// Battle screen and battle texts.
void DrawBattleHud();
struct Rgb {
  int r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kPink{255, 192, 192};

void DrawBattleLine(int line, const char* text, Rgb colour);
void ShowHpFill(const char* name, int amount);

// The battle steps, one handler per step.
void BattleStep0(BattleLocals& b);
void BattleStep1(BattleLocals& b);
void BattleStep2(BattleLocals& b);
void BattleStep3(BattleLocals& b);
void BattleStep4(BattleLocals& b);
void BattleStep5(BattleLocals& b);
void BattleStep6(BattleLocals& b);
void BattleStep7(BattleLocals& b);
void BattleStep8(BattleLocals& b);
void BattleStep9(BattleLocals& b);
void BattleStep10(BattleLocals& b);
void BattleStep11(BattleLocals& b);
void BattleStep12(BattleLocals& b);
void BattleStep13(BattleLocals& b);
void BattleStep14(BattleLocals& b);
void BattleStep15(BattleLocals& b);
void BattleStep16(BattleLocals& b);
void BattleStep17(BattleLocals& b);
void BattleStep18(BattleLocals& b);
