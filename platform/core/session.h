// What the platform's own files share about the running session: the input
// state of the last pump, the quit latch and the resets made at start and
// shutdown. Not for the game.
#pragma once

#include <cstdint>

#include "device.h"

namespace plat {

const InputState& CurrentInput();
bool QuitRequested();

// While the window is inactive, processes messages until it is active again.
void HoldWhileInactive();

// The image store: frees every image and sets the draw target back to the
// back buffer and the key colour back to magenta.
void FreeAllImages();

// Reseeds RandomUpTo's generator.
void SeedRandom(uint32_t seed);

}  // namespace plat
