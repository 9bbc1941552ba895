// What one frame of each kind costs in the headless back end, against the
// floor of a bare clear and frame upload (the headless present copies the
// 640 x 480 RGB565 picture out, as the SDL device copies it into its
// streaming texture). The SDL upload itself is measured too, for comparison.
// Built with the game's Shift-JIS literals, so the texts are the game's own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game.h"
#include "headless.h"
#include "platform.h"
#include "round_table.h"
#include "surface.h"

namespace {

constexpr int kMiddleOfTheCredits = -1000;  // 12 to 13 lines on the screen

// The log grows by one event per present; emptied as we go, it keeps its
// storage and costs each benchmark the same.
void Present() {
  PresentFrame();
  headless::ClearLog();
}

void Floor(benchmark::State& st) {
  for (auto _ : st) {
    ClearDrawTarget();
    Present();
  }
}
BENCHMARK(Floor);

// The SDL device's present on its software path, after the same clear: the
// upload into a streaming RGB565 texture and, with `convert`, the copy that
// converts it to the 32-bit screen (a GL renderer does that part on the GPU).
// No window is needed: the renderer draws into a plain surface.
void SdlPresent(benchmark::State& st, bool convert) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : nullptr;
  if (texture == nullptr) {
    st.SkipWithError(SDL_GetError());
    return;
  }
  const uint16_t* pixels = plat::BackBuffer().pixels.data();
  for (auto _ : st) {
    ClearDrawTarget();
    SDL_UpdateTexture(texture, nullptr, pixels, 640 * 2);
    if (convert) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}
void FloorSdlUpload(benchmark::State& st) { SdlPresent(st, false); }
void FloorSdlConvert(benchmark::State& st) { SdlPresent(st, true); }
BENCHMARK(FloorSdlUpload);
BENCHMARK(FloorSdlConvert);

// A pass of the player's click phase: the battle screen and its three lines.
void BattlePass(benchmark::State& st) {
  State.Scene = kSceneBattle;
  State.Round = 2;
  State.BattleStep = 10;
  State.PlayerMaxHp = 2400;
  State.PlayerHp = 1730;
  State.OpponentMaxHp = RoundTable[2].MaxHp;
  State.OpponentHp = RoundTable[2].MaxHp / 2;
  State.HolyPower = 35;
  State.PowerFlags[0] = State.PowerFlags[1] = 1;
  State.PlayerClicked = 1;
  char line[kTextBufferBytes];
  for (auto _ : st) {
    ClearDrawTarget();
    DrawBattleHud();
    std::snprintf(line, sizeof line, "%d × %d ＝", 42, 3);
    DrawBattleLine(1, line, kWhite);
    std::snprintf(line, sizeof line, "%d ＋ %d", 126, PlayerPowerBonus(126));
    DrawBattleLine(2, line, kYellow);
    std::snprintf(line, sizeof line, "あと%d秒", 2);
    DrawBattleLine(3, line, kYellow);
    Present();
  }
}
BENCHMARK(BattlePass);

// A whole AssembleTiles: 51 frames. The present's wait for the refresh moves
// the virtual clock past each frame's 15 ms, so the spin ends at its first
// reading and the time is the frames' work.
void Transition(benchmark::State& st) {
  Present();  // starts the first frame just after a refresh
  for (auto _ : st) {
    AssembleTiles(Assets.TitleImage);
    headless::ClearLog();
  }
}
BENCHMARK(Transition)->Unit(benchmark::kMillisecond);

// A whole banner: 35 frames and two waits of 300 and 1750 ms...
void Banner(benchmark::State& st) {
  Present();
  for (auto _ : st) {
    ShowBanner(RoundTable[0].BannerText);
    headless::ClearLog();
  }
}
BENCHMARK(Banner)->Unit(benchmark::kMillisecond);

// ...whose waits (message pumps and 1 ms sleeps of the virtual clock) are
// taken off again.
void BannerWaits(benchmark::State& st) {
  for (auto _ : st) {
    WaitMilliseconds(300);
    WaitMilliseconds(1750);
    headless::ClearLog();
  }
}
BENCHMARK(BannerWaits)->Unit(benchmark::kMillisecond);

void CreditsFrame(benchmark::State& st) {
  BattleLocals b;
  StartCredits();
  for (auto _ : st) {
    State.CreditsScrollY = kMiddleOfTheCredits;
    ClearDrawTarget();
    UpdateCredits(b);
    Present();
  }
}
BENCHMARK(CreditsFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // No audio: the SDL device mixes on its own thread, so a frame's cost on
  // the game's thread has no mixing in it.
  headless::Options options;
  options.fail_audio = true;
  headless::Install(options);
  if (StartUp() != 0) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShutdownPlatform();
  headless::Uninstall();
  return 0;
}
