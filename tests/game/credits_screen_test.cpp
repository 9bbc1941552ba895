// The credits frames on the presented picture, against every line of the text
// drawn by hand in its place (centred on x 320, 42 pixels apart, white, size
// 32, clipped by the screen), and what the end frame plays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

class CreditsScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    headless::OnPresent([this](int, const uint16_t* p) { shown.assign(p, p + 640 * 480); });
    StartCredits();
  }
  // Every line written, each of its own width, so a missing, misplaced or
  // off-centre one shows.
  static void FillEveryLine() {
    for (int s = 0; s < kCreditsLineCount; ++s) {
      const std::string text = "Line " + std::to_string(s) + std::string(s % 6, 'M');
      std::snprintf(State.CreditsLines[s], kCreditsLineBytes, "%s", text.c_str());
    }
  }
  void Frame() { ASSERT_EQ(RunFramePass(b), 0); }
  // The text with line 0's top at y = top.
  std::vector<uint16_t> TextAt(int top) {
    ClearDrawTarget();
    SetTextSize(32);
    for (int s = 0; s < kCreditsLineCount; ++s) {
      const char* line = State.CreditsLines[s];
      const int w = MeasureTextWidth(line, static_cast<int>(std::strlen(line)), 0);
      DrawTextAt(320 - w / 2, top + 42 * s, line, PackColour(255, 255, 255), 0);
    }
    PresentFrame();
    return shown;
  }
  static int Lit(const std::vector<uint16_t>& frame) {
    int n = 0;
    for (uint16_t p : frame) n += p != 0;
    return n;
  }

  GameHarness h;
  BattleLocals b;
  std::vector<uint16_t> shown;
};

struct Position {
  double y;  // CreditsScrollY as the frame begins
  const char* what;
};

TEST_F(CreditsScreen, EachFrameShowsTheLinesInTheirPlaces) {
  const Position positions[] = {
      {460.0, "line 0 at the bottom"},
      {300.5, "lines 0-4; the position truncates"},
      {-10.0, "line 0 partly above the top"},
      {-41.0, "lines 0-12: the 13th slot reaches the bottom"},
      {-50.0, "line 1 first, partly above the top"},
      {-83.0, "lines 1-13: line 0 has gone, line 13 at the bottom"},
      {-1700.5, "the middle of the text"},
      {-3200.0, "the last two lines"},
  };
  FillEveryLine();
  for (const Position& p : positions) {
    SCOPED_TRACE(p.what);
    const std::vector<uint16_t> want = TextAt(static_cast<int>(p.y));
    ASSERT_GT(Lit(want), 150);
    State.CreditsScrollY = p.y;
    Frame();
    EXPECT_TRUE(SameFrame(shown, want));
    EXPECT_EQ(State.Scene, kSceneCredits);
  }
}

// With the game's own text: its first line shows whole once it is on screen.
TEST_F(CreditsScreen, GamesTextFirstLineShowsCentred) {
  State.CreditsScrollY = 200.0;
  const std::vector<uint16_t> want = TextAt(200);
  ASSERT_GT(Lit(want), 200);
  Frame();
  EXPECT_TRUE(SameFrame(shown, want));
}

// The end frame: the credits tune stops, then the intro: SOUND1, the logo
// flies together, 1500 ms on it, it scatters, the title flies together and
// its tune loops; the loop's present follows.
TEST_F(CreditsScreen, EndPlaysTheIntroWithItsSoundAndItsHold) {
  State.CreditsScrollY = -3267.0;
  h.ClearLog();
  Frame();
  const std::vector<std::string> want = {"stop MUSIC7", "sound SOUND1 1", "present x51",
                                         "wait 1500",   "present x102",   "tune MUSIC1 3",
                                         "present x1"};
  EXPECT_EQ(h.Outline(), want);
  // The hold is virtual time that passes with the logo on screen.
  const auto& log = headless::Log();
  uint64_t logo_done = 0, scatter_first = 0;
  int presents = 0;
  for (const headless::Event& e : log) {
    if (e.kind != headless::Event::kPresent) continue;
    if (++presents == 51) logo_done = e.micros;
    if (presents == 52) scatter_first = e.micros;
  }
  EXPECT_GE(scatter_first - logo_done, 1500u * 1000u);
  EXPECT_EQ(State.Scene, kSceneTitle);
  EXPECT_EQ(State.Round, 0);
}

}  // namespace
