// TEMPORARY: placeholders for the battle screen, the battle pass and steps
// 0-9 until they are written.
#include "game.h"

void RunBattlePass(BattleLocals&) {}
void DrawBattleHud() {}
void DrawBattleLine(int, const char*, Rgb) {}
void ShowHpFill(const char*, int) {}
void BattleStep0(BattleLocals&) {}
void BattleStep1(BattleLocals&) {}
void BattleStep2(BattleLocals&) {}
void BattleStep3(BattleLocals&) {}
void BattleStep4(BattleLocals&) {}
void BattleStep5(BattleLocals&) {}
void BattleStep6(BattleLocals&) {}
void BattleStep7(BattleLocals&) {}
void BattleStep8(BattleLocals&) {}
void BattleStep9(BattleLocals&) {}
