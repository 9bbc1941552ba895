// TEMPORARY: placeholders for routines not yet written. Delete each as it
// gets its own file.
#include "game.h"
#include "round_table.h"

// Gives the linker empty definitions of globals and routines the game's headers declare. A program
// may define each only once, so a stub cannot be linked beside its real counterpart.
GameState State;
AssetCatalogue Assets;
// The extern declaration in round_table.h gives this const array external linkage; its rows are
// zero, so names are null.
const RoundRow RoundTable[kRoundCount] = {};

void LoadAssetCatalogue() {}
void ResetGame() {}
// main returns this -1, ending the program before any frame.
int RunGame() { return -1; }
void IntroSequence() {}
void UpdateTitle() {}
void RunBattlePass(BattleLocals&) {}
void StartCredits() {}
void UpdateCredits(BattleLocals&) {}
void AssembleTiles(int) {}
void ScatterTiles(int) {}
void ShowBanner(const char*) {}
void DrawBattleHud() {}
void DrawBattleLine(int, const char*, Rgb) {}
void ShowHpFill(const char*, int) {}
// The step stubs leave State.BattleStep unchanged, so none hands over to the next.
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
void BattleStep10(BattleLocals&) {}
void BattleStep11(BattleLocals&) {}
void BattleStep12(BattleLocals&) {}
void BattleStep13(BattleLocals&) {}
void BattleStep14(BattleLocals&) {}
void BattleStep15(BattleLocals&) {}
void BattleStep16(BattleLocals&) {}
void BattleStep17(BattleLocals&) {}
void BattleStep18(BattleLocals&) {}
