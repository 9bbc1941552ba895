// The text banner of a round's opening: one line centred on black, faded in
// from black to white, held, and faded out to a dark grey.
#include <cstring>

#include "game.h"
#include "platform.h"

namespace {

constexpr int kBannerTextSize = 32;
constexpr int kCentreX = kScreenWidth / 2;
constexpr int kTextTop = 224;
constexpr int kGreyStep = 15;
constexpr int kFullGrey = 255;
constexpr int kPauseMs = 300;
constexpr int kHoldMs = 1750;
constexpr int kBannerSound = 2;

void DrawBannerFrame(const char* text, int grey) {
  uint32_t t0 = GetTickCount();
  ClearDrawTarget();
  unsigned int colour = PackColour(grey, grey, grey);
  int w = MeasureTextWidth(text, static_cast<int>(std::strlen(text)), 0);
  DrawTextAt(kCentreX - w / 2, kTextTop, text, colour, 0);
  PresentFrame();
  HoldFrameMinimum(t0);
}

}  // namespace

void ShowBanner(const char* text) {
  SetTextSize(kBannerTextSize);
  WaitMilliseconds(kPauseMs);
  PlaySoundClip(Sound(kBannerSound), kPlayBackground, 1);
  for (int c = 0; c <= kFullGrey; c += kGreyStep) DrawBannerFrame(text, c);
  WaitMilliseconds(kHoldMs);
  // Stops one step short of black: the last frame shows grey 15.
  for (int c = kFullGrey; c > 0; c -= kGreyStep) DrawBannerFrame(text, c);
}
