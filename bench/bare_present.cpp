// The yardstick for the game's CPU time on the title: a bare SDL program that
// opens its window the way the platform does and uploads and presents a
// 640 x 480 RGB565 picture at 60 Hz, waiting by absolute sleeps, for the
// number of seconds given (default 20).
#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  SDL_Rect bounds{0, 0, 640, 480};
  SDL_GetDisplayBounds(0, &bounds);
  SDL_Window* window = SDL_CreateWindow("bare present", bounds.x, bounds.y, bounds.w, bounds.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (renderer == nullptr || SDL_RenderSetLogicalSize(renderer, 640, 480) != 0) return 1;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (texture == nullptr) return 1;
  std::vector<uint16_t> pixels(640 * 480);
  const uint64_t period = 1000000000u / 60;
  const uint64_t start = NowNs();
  uint64_t due = start;
  for (uint32_t frame = 0; NowNs() - start < static_cast<uint64_t>(seconds * 1e9); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    pixels[frame % pixels.size()] = static_cast<uint16_t>(frame);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    due += period;
    const uint64_t now = NowNs();
    if (now > due + period) due = now;
    timespec wake{static_cast<time_t>(due / 1000000000u), static_cast<long>(due % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
