// Preloaded into a program for the start-up measurement: counts its
// SDL_RenderPresent calls and ends the process right after the one named by
// KORVESSA_EXIT_AT_PRESENT (1 = the first). Nothing of it is in the game.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static const char* at = std::getenv("KORVESSA_EXIT_AT_PRESENT");
  static const int last = at != nullptr ? std::atoi(at) : 0;
  static int count = 0;
  real(renderer);
  if (++count == last) _exit(0);
}
