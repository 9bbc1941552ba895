// The text banner in the headless back end: its frames and waits, its length
// in virtual time, the fade's grey levels and the centring of the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

constexpr const char* kRoundOne = "\x91\xE6\x82\x50\x89\xF1\x90\xED";  // "第１回戦"

std::set<uint16_t> LitValues(const std::vector<uint16_t>& frame) {
  std::set<uint16_t> out;
  for (uint16_t p : frame) {
    if (p != 0) out.insert(p);
  }
  return out;
}

class BannerTiming : public testing::TestWithParam<const char*> {};

TEST_P(BannerTiming, ThirtyFivePresentsBetweenTwoWaits) {
  headless::Options options;
  options.refresh_hz = 1000;  // the 15 ms minimum paces the fades
  options.keep_frames = true;
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  h.ClearLog();
  int before = h.Presents();
  uint32_t start = headless::NowMillis();
  ShowBanner(GetParam());
  uint32_t took = headless::NowMillis() - start;  // by the tick count
  EXPECT_EQ(h.Presents() - before, 35);
  EXPECT_GE(took, 2575u);
  // A frame's 15 ms include its present: no frame runs a millisecond over.
  EXPECT_LT(took, 2575u + 35u);
  if (GetParam()[0] == '\0') {
    for (int k = 0; k < 35; ++k) {
      EXPECT_TRUE(LitValues(headless::Frames()[before + k]).empty());
    }
  }
  const std::vector<std::string> full = {"wait 300", "sound SOUND2 1", "present x18",
                                         "wait 1750", "present x17"};
  EXPECT_EQ(h.Outline(), full);
}

INSTANTIATE_TEST_SUITE_P(Texts, BannerTiming, testing::Values(kRoundOne, ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return info.param[0] ? std::string("RoundText") : std::string("Empty");
                         });

TEST(Banner, FadesThroughTheGreysAndEndsOnGreyFifteen) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  int before = h.Presents();
  ShowBanner(kRoundOne);
  ASSERT_EQ(h.Presents() - before, 35);
  for (int k = 0; k < 35; ++k) {
    int grey = k < 18 ? 15 * k : 255 - 15 * (k - 18);
    std::set<uint16_t> want;
    if (grey > 0) want.insert(Pixel565(grey, grey, grey));
    EXPECT_EQ(LitValues(headless::Frames()[before + k]), want) << "frame " << k;
  }
  std::set<uint16_t> last = LitValues(headless::LastFrame());
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(*last.begin(), Pixel565(15, 15, 15));
  EXPECT_NE(*last.begin(), 0);
}

// The white frame of the banner against the text drawn at a given x.
std::vector<uint16_t> TextAt(int x, const char* text) {
  ClearDrawTarget();
  DrawTextAt(x, 224, text, PackColour(255, 255, 255), 0);
  PresentFrame();
  return headless::LastFrame();
}

TEST(Banner, TextIsCentredOnTheMiddleOfTheScreen) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  ASSERT_TRUE(h.Boot());
  SetTextSize(32);
  // w / 2 truncates: an odd width would put its extra pixel right of 320.
  // (The font's advances at 32 px are all even, so no text here has one.)
  for (const char* text : {"i", "zev", kRoundOne, "zev\x81\x40\x82\x75\x82\x72"}) {
    int w = MeasureTextWidth(text, static_cast<int>(std::strlen(text)), 0);
    SCOPED_TRACE(std::string("width ") + std::to_string(w));
    ASSERT_GT(w, 0);
    int before = h.Presents();
    SetTextSize(20);  // as the battle screen leaves it: the banner sets its own
    ShowBanner(text);
    SetTextSize(32);
    const std::vector<uint16_t> white = headless::Frames()[before + 17];
    EXPECT_EQ(white, TextAt(320 - w / 2, text));
    EXPECT_NE(white, TextAt(320 - w / 2 - 1, text));
  }
}

TEST(Banner, TickCountWrapStillEndsEachFrame) {
  headless::Options options;
  options.refresh_hz = 1000;
  GameHarness h(options);
  headless::SetClockOffset(0xFFFFFFFFu - 2400);  // wraps inside the banner
  ASSERT_TRUE(h.Boot());
  uint32_t start = headless::NowMillis();
  ShowBanner(kRoundOne);
  uint32_t took = headless::NowMillis() - start;  // modulo 2^32
  EXPECT_GE(took, 2575u);
  EXPECT_LT(took, 2575u + 35 * 2u);
}

}  // namespace
