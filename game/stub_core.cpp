// TEMPORARY: placeholders for the entry, state, title, banner and tiles until
// they are written. Delete each as it gets its own file.
#include "game.h"
#include "round_table.h"

GameState State;
AssetCatalogue Assets;
const RoundRow RoundTable[kRoundCount] = {};

void LoadAssetCatalogue() {}
void ResetGame() {}
int RunGame() { return -1; }
void IntroSequence() {}
void UpdateTitle() {}
void AssembleTiles(int) {}
void ScatterTiles(int) {}
void ShowBanner(const char*) {}
