// Preloaded into a program for the pacing measurement: counts its
// SDL_RenderPresent calls and keeps the count, as text, in the file named by
// KORVESSA_PRESENT_COUNT. Nothing of it is in the game.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

#include <dlfcn.h>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static const char* path = std::getenv("KORVESSA_PRESENT_COUNT");
  static const int fd = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  static unsigned long count = 0;
  real(renderer);
  ++count;
  if (fd >= 0) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%020lu\n", count);
    [[maybe_unused]] const ssize_t written = pwrite(fd, text, static_cast<size_t>(n), 0);
  }
}
