// SDL scancodes to DirectInput scan codes, for the SDL back end.
#pragma once

namespace plat {

// The DirectInput scan code of an SDL scancode; 0 for keys the game never sees.
int DirectInputScanCode(int sdl_scancode);

}  // namespace plat
