// The program: everything happens in RunGame.
#include "game.h"

int main() { return RunGame(); }
