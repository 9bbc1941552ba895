// The tile transitions against pictures worked out here from the same random
// values: every frame pixel for pixel, the pacing and the failure case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Each tile a colour of its own (magenta for one, which must still be drawn).
uint16_t TileColour(int i, int j) {
  if (i == 3 && j == 3) return Pixel565(255, 0, 255);
  return Pixel565(8 + i * 24, 8 + j * 24, 128);
}

// A 640 x 480 image of solid tiles, made the way the game makes its round-end
// picture: drawn on the back buffer and captured.
int MakeTileImage() {
  int image = CreateBlankImage(kW, kH);
  ClearDrawTarget();
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      uint16_t c = TileColour(i, j);
      int r = (c >> 11) << 3, g = ((c >> 5) & 0x3F) << 2, b = (c & 0x1F) << 3;
      DrawRectangle(i * 64, j * 48, i * 64 + 64, j * 48 + 48, PackColour(r, g, b), 1);
    }
  }
  CaptureTargetToImage(0, 0, kW, kH, image, 1);
  ClearDrawTarget();
  return image;
}

struct Tiles {
  int radius[10][10];
  int phase[10][10];
};

// The 200 values a transition draws: radius, then phase, j inner, i outer.
Tiles DrawTiles() {
  Tiles t;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      t.radius[i][j] = 640 + RandomUpTo(320);
      t.phase[i][j] = 480 + RandomUpTo(320);
    }
  }
  return t;
}

// The picture of frame f, advancing the phases; truncating or flooring.
std::vector<uint16_t> ExpectedFrame(Tiles& t, int f, bool floor_instead) {
  std::vector<uint16_t> px(kW * kH, 0);
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      t.phase[i][j] += 10;
      if (t.phase[i][j] >= 640) t.phase[i][j] -= 640;
      int d = ((50 - f) * t.radius[i][j]) / 50;
      double theta = t.phase[i][j] * 3.1415926535 / 480.0;
      double fx = i * 64 + d * std::cos(theta);
      double fy = j * 48 + d * std::sin(theta);
      int x = floor_instead ? static_cast<int>(std::floor(fx)) : static_cast<int>(fx);
      int y = floor_instead ? static_cast<int>(std::floor(fy)) : static_cast<int>(fy);
      for (int v = std::max(y, 0); v < std::min(y + 48, kH); ++v) {
        for (int u = std::max(x, 0); u < std::min(x + 64, kW); ++u) {
          px[v * kW + u] = TileColour(i, j);
        }
      }
    }
  }
  return px;
}

// The random values of a fresh start-up: the headless back end starts its
// clock, and so the platform's seed, the same way every time.
Tiles TilesOfAFreshStart() {
  GameHarness probe;
  EXPECT_TRUE(probe.Boot());
  return DrawTiles();
}

int FirstDifference(const std::vector<uint16_t>& a, const uint16_t* b) {
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k] != b[k]) return static_cast<int>(k);
  }
  return -1;
}

void ExpectFramesMatch(bool assemble) {
  Tiles expected_tiles = TilesOfAFreshStart();
  Tiles floored_tiles = expected_tiles;

  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  int image = MakeTileImage();
  h.ClearLog();
  int before = h.Presents();
  if (assemble) {
    AssembleTiles(image);
  } else {
    ScatterTiles(image);
  }
  ASSERT_EQ(h.Presents() - before, 51);

  bool floor_differs = false;
  for (int k = 0; k < 51; ++k) {
    int f = assemble ? k : 50 - k;
    std::vector<uint16_t> want = ExpectedFrame(expected_tiles, f, false);
    floor_differs = floor_differs || ExpectedFrame(floored_tiles, f, true) != want;
    int diff = FirstDifference(want, headless::Frames()[before + k].data());
    ASSERT_EQ(diff, -1) << "frame f=" << f << " differs at (" << diff % kW << ", "
                        << diff / kW << ")";
  }
  // The comparison can tell truncation from flooring on these values.
  EXPECT_TRUE(floor_differs);
}

TEST(Tiles, AssembleFramesMatchTheSpiralFromTheSameRandomValues) { ExpectFramesMatch(true); }

TEST(Tiles, ScatterFramesMatchTheSpiralFromTheSameRandomValues) { ExpectFramesMatch(false); }

TEST(Tiles, TilesAtHomeShowTheWholeImageOpaque) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  ASSERT_NE(Assets.TitleImage, -1);
  int before = h.Presents();
  AssembleTiles(Assets.TitleImage);
  ScatterTiles(Assets.TitleImage);
  ClearDrawTarget();
  DrawImage(0, 0, Assets.TitleImage, 0);
  PresentFrame();
  const std::vector<uint16_t>& whole = headless::LastFrame();
  EXPECT_EQ(headless::Frames()[before + 50], whole);  // last of AssembleTiles
  EXPECT_EQ(headless::Frames()[before + 51], whole);  // first of ScatterTiles
}

TEST(Tiles, EachTransitionDrawsTwoHundredRandomValues) {
  int after_one;
  {
    GameHarness probe;
    ASSERT_TRUE(probe.Boot());
    DrawTiles();
    after_one = RandomUpTo(320);
  }
  GameHarness h;
  ASSERT_TRUE(h.Boot());
  AssembleTiles(-1);
  EXPECT_EQ(RandomUpTo(320), after_one);
}

TEST(Tiles, InvalidImageGivesFiftyOneBlackFramesAtFullPace) {
  headless::Options options;
  options.keep_frames = true;
  options.refresh_hz = 1000;  // the 15 ms minimum, not the display, paces
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  h.ClearLog();
  int before = h.Presents();
  uint32_t start = headless::NowMillis();
  AssembleTiles(-1);
  ASSERT_EQ(h.Presents() - before, 51);
  for (int k = 0; k < 51; ++k) {
    const std::vector<uint16_t>& frame = headless::Frames()[before + k];
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; }));
  }
  // By the tick count, which paces the frames: 15 ms each, not more.
  EXPECT_GE(headless::NowMillis() - start, 51 * 15u);
  EXPECT_LT(headless::NowMillis() - start, 51 * 16u);
  std::vector<headless::Event> presents = h.Events(headless::Event::kPresent);
  for (size_t k = 1; k < presents.size(); ++k) {
    EXPECT_GE(presents[k].micros - presents[k - 1].micros, 14'000u) << k;
  }
}

TEST(Tiles, TickCountWrapDuringAFrameStillEndsItsWait) {
  headless::Options options;
  options.refresh_hz = 1000;
  GameHarness h(options);
  headless::SetClockOffset(0xFFFFFFFFu - 100);  // wraps in the seventh frame or so
  ASSERT_TRUE(h.Boot());
  uint32_t start = headless::NowMillis();
  ScatterTiles(-1);
  uint32_t took = headless::NowMillis() - start;  // modulo 2^32
  EXPECT_GE(took, 51 * 15u);
  EXPECT_LT(took, 51 * 20u);
}

}  // namespace
