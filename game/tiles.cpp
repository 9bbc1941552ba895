// The tile transitions: a 640 x 480 picture cut into 10 x 10 tiles that spiral
// in to their places (AssembleTiles) or out from them (ScatterTiles).
#include <cmath>
#include <cstdint>

#include "game.h"
#include "platform.h"

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kTileWidth = kScreenWidth / kColumns;  // 64
constexpr int kTileHeight = kScreenHeight / kRows;  // 48
constexpr int kLastFrame = 50;      // frames 0..50; the tiles are home at 50
constexpr int kRadiusBase = 640;    // farthest distance 640 to 960
constexpr int kPhaseBase = 480;     // first phase 480 to 800
constexpr int kRandomSpread = 320;  // RandomUpTo(320): 0 to 320
constexpr int kPhaseStep = 10;      // per frame, in 1/960 of a turn
constexpr int kPhaseWrap = 640;     // two thirds of a turn: a deliberate quirk
constexpr double kPi = 3.1415926535;
constexpr double kHalfTurnPhase = 480.0;
constexpr uint32_t kMinFrameMs = 15;

struct TileGrid {
  int radius[kColumns][kRows];
  int phase[kColumns][kRows];
};

// Radius then phase for each tile, down each column, columns from the left.
void ScatterRandomly(TileGrid& grid) {
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      grid.radius[i][j] = kRadiusBase + RandomUpTo(kRandomSpread);
      grid.phase[i][j] = kPhaseBase + RandomUpTo(kRandomSpread);
    }
  }
}

void DrawTransitionFrame(int image, int f, TileGrid& grid) {
  uint32_t t0 = GetTickCount();
  ClearDrawTarget();
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      int& phase = grid.phase[i][j];
      phase += kPhaseStep;
      if (phase >= kPhaseWrap) phase -= kPhaseWrap;
      int d = ((kLastFrame - f) * grid.radius[i][j]) / kLastFrame;
      double theta = phase * kPi / kHalfTurnPhase;
      // The conversions truncate toward zero: -63.7 gives -63.
      int x = static_cast<int>(i * kTileWidth + d * std::cos(theta));
      int y = static_cast<int>(j * kTileHeight + d * std::sin(theta));
      DrawImagePart(x, y, i * kTileWidth, j * kTileHeight, kTileWidth, kTileHeight, image, 0,
                    0);
    }
  }
  PresentFrame();
  HoldFrameMinimum(t0);
}

// The twins share everything but the direction of the frame index.
void RunTransition(int image, int first_frame, int step) {
  TileGrid grid;
  ScatterRandomly(grid);
  for (int f = first_frame; f >= 0 && f <= kLastFrame; f += step) {
    DrawTransitionFrame(image, f, grid);
  }
}

}  // namespace

void HoldFrameMinimum(uint32_t frame_start) {
  while (GetTickCount() - frame_start < kMinFrameMs) {
  }
}

void AssembleTiles(int image) { RunTransition(image, 0, 1); }

void ScatterTiles(int image) { RunTransition(image, kLastFrame, -1); }
