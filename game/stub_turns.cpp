// TEMPORARY: placeholders for the turns, the round end and the credits until
// they are written.
#include "game.h"

void StartCredits() {}
void UpdateCredits(BattleLocals&) {}
void BattleStep10(BattleLocals&) {}
void BattleStep11(BattleLocals&) {}
void BattleStep12(BattleLocals&) {}
void BattleStep13(BattleLocals&) {}
void BattleStep14(BattleLocals&) {}
void BattleStep15(BattleLocals&) {}
void BattleStep16(BattleLocals&) {}
void BattleStep17(BattleLocals&) {}
void BattleStep18(BattleLocals&) {}
