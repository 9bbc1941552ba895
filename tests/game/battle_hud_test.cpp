// The battle screen in the headless back end: bar and gauge widths, the
// frames' edges, the power icons' places and the fighters' cells, checked on
// the presented picture over fixture images of known colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"

namespace {

struct Colour {
  int r, g, b;
};
constexpr Colour kBackground{0, 128, 248};
constexpr Colour kWhiteC{255, 255, 255};
constexpr Colour kRedC{255, 0, 0};
constexpr Colour kYellowC{255, 255, 0};
constexpr Colour kBrownC{120, 35, 20};
constexpr Colour kGaugeRedC{220, 65, 50};
constexpr Colour kMagenta{255, 0, 255};
// Fixture icon cells 1-4, and the image rows 60-61 that must never show.
constexpr Colour kIconColours[4] = {{248, 128, 0}, {0, 252, 0}, {128, 0, 128}, {0, 64, 0}};
constexpr Colour kIconHiddenRows{64, 64, 64};
// Fixture sheet cells: healthy, hurt, badly hurt, ready, click pose, defeated.
constexpr Colour kCellColours[6] = {{8, 8, 8},      {32, 32, 32},   {64, 64, 64},
                                    {96, 96, 96}, {128, 128, 128}, {160, 160, 160}};

uint16_t P(Colour c) { return Pixel565(c.r, c.g, c.b); }
unsigned int Packed(Colour c) { return PackColour(c.r, c.g, c.b); }

// An image of the given size painted by `paint` (drawing into the image).
template <typename Paint>
int MakeImage(int w, int h, Paint paint) {
  int image = CreateBlankImage(w, h);
  SetDrawTarget(image);
  paint();
  SetDrawTarget(kBackBuffer);
  return image;
}

class BattleHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Boot());
    for (int& h : Assets.CharaImages) h = -1;
    Assets.PowerIconImage = -1;
    background_ = MakeImage(640, 480, [] {
      DrawRectangle(0, 0, 640, 480, Packed(kBackground), 1);
    });
    ASSERT_NE(background_, -1);
    for (int& h : Assets.BackImages) h = background_;
    State.Scene = kSceneBattle;
  }

  // Draws the battle screen and presents it; the picture is in frame_.
  void Draw() {
    ClearDrawTarget();
    DrawBattleHud();
    PresentFrame();
    frame_ = headless::LastFrame();
    ASSERT_EQ(frame_.size(), 640u * 480u);
  }
  uint16_t At(int x, int y) const { return frame_[static_cast<size_t>(y) * 640 + x]; }
  // The columns of a row, from x1 to x2 inclusive, all of one colour.
  ::testing::AssertionResult Span(int x1, int x2, int y, Colour c) const {
    for (int x = x1; x <= x2; ++x) {
      if (At(x, y) != P(c)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << At(x, y)
               << ", expected " << P(c);
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Box(int x1, int y1, int x2, int y2, Colour c) const {
    for (int y = y1; y <= y2; ++y) {
      auto r = Span(x1, x2, y, c);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }

  GameHarness harness_{kKeepLastFrame};
  int background_ = -1;
  std::vector<uint16_t> frame_;
};

struct FillCase {
  int hp, max, width;
};

TEST_F(BattleHudTest, HitPointFillsHaveTheirTruncatedWidths) {
  const FillCase cases[] = {
      {1000, 1000, 390},  // full: no red shows
      {2, 1000, 0},       // above 0 yet too thin to show
      {3, 1000, 1},
      {600, 1040, 224},   // the double evaluation lands just below 225
      {536, 1040, 200},   // and just below 201
      {300, 600, 195},
      {1, 2500, 0},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.max));
    State.BattleStep = 0;
    State.PlayerHp = State.OpponentHp = c.hp;
    State.PlayerMaxHp = State.OpponentMaxHp = c.max;
    Draw();
    for (int y : {6, 15, 24, 41, 50, 59}) {
      EXPECT_EQ(At(88, y), P(kWhiteC));
      if (c.width > 0) { EXPECT_TRUE(Span(89, 88 + c.width, y, kYellowC)); }
      if (c.width < 390) { EXPECT_TRUE(Span(89 + c.width, 478, y, kRedC)); }
      EXPECT_EQ(At(479, y), P(kWhiteC));
    }
  }
}

TEST_F(BattleHudTest, OpponentFillCoversTheBottomBorderThePlayersLeavesIt) {
  State.BattleStep = 0;
  State.PlayerHp = State.PlayerMaxHp = 1000;
  State.OpponentMaxHp = 600;
  State.OpponentHp = 300;  // w = 195
  Draw();
  EXPECT_TRUE(Span(88, 479, 5, kWhiteC));
  EXPECT_TRUE(Span(88, 479, 25, kWhiteC));
  EXPECT_TRUE(Span(88, 479, 40, kWhiteC));
  EXPECT_EQ(At(88, 60), P(kWhiteC));
  EXPECT_TRUE(Span(89, 283, 60, kYellowC));
  EXPECT_TRUE(Span(284, 479, 60, kWhiteC));
  EXPECT_TRUE(Span(88, 479, 61, kBackground));
  EXPECT_TRUE(Span(88, 479, 26, kBackground));
}

TEST_F(BattleHudTest, NoHitPointsNoFill) {
  State.BattleStep = 0;
  State.PlayerHp = 0;
  State.PlayerMaxHp = 1000;
  State.OpponentHp = State.OpponentMaxHp = 0;
  Draw();
  EXPECT_TRUE(Box(89, 6, 478, 24, kRedC));
  EXPECT_TRUE(Box(89, 41, 478, 59, kRedC));
  EXPECT_TRUE(Span(88, 479, 60, kWhiteC));
}

TEST_F(BattleHudTest, GaugeFillHasItsTruncatedWidth) {
  const int widths[][2] = {{0, 0},   {1, 1},   {2, 3},   {10, 18}, {20, 37},
                           {25, 47}, {30, 56}, {40, 75}, {49, 92}, {50, 94}};
  for (const auto& c : widths) {
    SCOPED_TRACE("HolyPower " + std::to_string(c[0]));
    State.BattleStep = 0;
    State.HolyPower = c[0];
    Draw();
    EXPECT_TRUE(Span(222, 317, 277, kWhiteC));
    EXPECT_TRUE(Span(222, 317, 303, kWhiteC));
    for (int y : {278, 290, 302}) {
      EXPECT_EQ(At(222, y), P(kWhiteC));
      if (c[1] > 0) { EXPECT_TRUE(Span(223, 222 + c[1], y, kGaugeRedC)); }
      if (c[1] < 94) { EXPECT_TRUE(Span(223 + c[1], 316, y, kBrownC)); }
      EXPECT_EQ(At(317, y), P(kWhiteC));
    }
  }
}

struct TextCase {
  int round, player_hp, player_max, opponent_hp, opponent_max, holy_power;
};

// Every text in white at size 20 at its place, each checked over its area
// and a margin around it, where nothing else is drawn.
TEST_F(BattleHudTest, TextsStandAtTheirPlaces) {
  const TextCase cases[] = {
      {0, 0, 1000, 0, 0, 0},
      {2, 417, 1300, 1000, 1000, 7},
      {5, 12345, 16000, 2, 2500, 50},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.round);
    State.Round = c.round;
    State.BattleStep = 5;
    State.PlayerHp = c.player_hp;
    State.PlayerMaxHp = c.player_max;
    State.OpponentHp = c.opponent_hp;
    State.OpponentMaxHp = c.opponent_max;
    State.HolyPower = c.holy_power;
    Draw();
    const std::vector<uint16_t> screen = frame_;
    char player[32], opponent[32], gauge[32];
    std::snprintf(player, sizeof player, "%d/%d", c.player_hp, c.player_max);
    std::snprintf(opponent, sizeof opponent, "%d/%d", c.opponent_hp, c.opponent_max);
    std::snprintf(gauge, sizeof gauge, "%d / 50", c.holy_power);
    struct Text {
      int x, y;
      const char* text;
    };
    const Text texts[] = {
        {5, 5, "zev"},
        {5, 35, RoundTable[c.round].OpponentName},
        {485, 5, player},
        {485, 40, opponent},
        {222, 247, "\x90\xB9\x82\xC8\x82\xE9\x97\xCD"},  // 聖なる力
        {321, 277, gauge},
    };
    for (const Text& t : texts) {
      SCOPED_TRACE(::testing::Message() << "text at (" << t.x << ", " << t.y << ")");
      ClearDrawTarget();
      DrawRectangle(0, 0, 640, 480, Packed(kBackground), 1);
      SetTextSize(20);
      int w = MeasureTextWidth(t.text, static_cast<int>(std::string(t.text).size()), 0);
      DrawTextAt(t.x, t.y, t.text, Packed(kWhiteC), 0);
      PresentFrame();
      const std::vector<uint16_t>& want = headless::LastFrame();
      int white = 0;
      for (int y = t.y - 2; y <= t.y + 24; ++y) {
        for (int x = t.x - 2; x <= std::min(t.x + w + 2, 639); ++x) {
          const size_t k = static_cast<size_t>(y) * 640 + x;
          ASSERT_EQ(screen[k], want[k]) << "at (" << x << ", " << y << ")";
          white += want[k] == P(kWhiteC);
        }
      }
      EXPECT_GT(white, 10);
    }
  }
}

// The icon sheet: four cells of 63 x 60 in their own colours, a magenta
// column in cell 1, and rows 60-61 in a colour that must never show.
int MakeIconSheet() {
  return MakeImage(250, 62, [] {
    for (int n = 0; n < 4; ++n) {
      DrawRectangle(63 * n, 0, 63 * n + 63, 60, Packed(kIconColours[n]), 1);
    }
    DrawRectangle(10, 0, 11, 60, Packed(kMagenta), 1);
    DrawRectangle(0, 60, 250, 62, Packed(kIconHiddenRows), 1);
  });
}

TEST_F(BattleHudTest, PowerIconsKeepTheirPlacesInTheGrid) {
  Assets.PowerIconImage = MakeIconSheet();
  ASSERT_NE(Assets.PowerIconImage, -1);
  struct Place {
    int x, y, w;
  };
  const Place places[4] = {{222, 309, 63}, {294, 309, 63}, {222, 381, 63}, {294, 381, 61}};
  const uint8_t flag_sets[][4] = {{1, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  for (const auto& flags : flag_sets) {
    SCOPED_TRACE(::testing::Message() << "flags " << +flags[0] << +flags[1] << +flags[2] << +flags[3]);
    State.BattleStep = 0;
    for (int n = 0; n < 4; ++n) State.PowerFlags[n] = flags[n];
    Draw();
    for (int n = 0; n < 4; ++n) {
      const Place& p = places[n];
      if (flags[n] == 1) {
        EXPECT_TRUE(Box(p.x + 11, p.y, p.x + p.w - 1, p.y + 59, kIconColours[n]));
        EXPECT_TRUE(Box(p.x, p.y, p.x + 9, p.y + 59, kIconColours[n]));
        if (n == 0) { EXPECT_TRUE(Span(p.x + 10, p.x + 10, p.y + 30, kBackground)); }
      } else {
        EXPECT_TRUE(Box(p.x, p.y, p.x + 62, p.y + 59, kBackground));
      }
      // Image rows 60-61 never show, nor anything below or beside a cell.
      EXPECT_TRUE(Span(p.x, p.x + 62, p.y + 60, kBackground));
      EXPECT_TRUE(Span(p.x, p.x + 62, p.y + 61, kBackground));
    }
    // The fourth cell reaches past the image: its last two columns show the
    // background whatever the flags.
    EXPECT_TRUE(Box(355, 381, 356, 440, kBackground));
  }
}

struct CellCase {
  int step, hp, max;
  int x, y;
};

// For each case: the step and one fighter's hit points set, its click pose
// off, the HUD drawn; the cell it chose for that fighter.
void ExpectCells(std::span<const CellCase> cases, int& hp, int& max_hp, uint8_t& clicked,
                 int (&cell)[2]) {
  for (const CellCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << ", " << c.hp << "/" << c.max);
    State.BattleStep = c.step;
    hp = c.hp;
    max_hp = c.max;
    clicked = 0;
    cell[0] = cell[1] = -7;
    DrawBattleHud();
    EXPECT_EQ(cell[0], c.x);
    EXPECT_EQ(cell[1], c.y);
  }
}

TEST_F(BattleHudTest, PlayerCellFollowsStepAndHitPoints) {
  const CellCase cases[] = {
      {5, 666, 1000, 0, 0},     {5, 665, 1000, 200, 0},   {5, 334, 1000, 200, 0},
      {5, 333, 1000, 400, 0},   {5, 0, 1000, 400, 390},   {13, 1000, 1500, 0, 0},
      {18, 999, 1500, 200, 0},  {12, 501, 1500, 200, 0},  {17, 500, 1500, 400, 0},
      {11, 1, 1500, 400, 0},    {18, 0, 1500, 400, 390},  {2, 0, 1000, 0, 0},
      {3, 1, 1000, 0, 0},       {4, 0, 2000, 0, 0},       {10, 1000, 1000, 0, 390},
      {10, 0, 1000, 0, 390},    {15, 333, 1000, 400, 0},
      // A grown maximum: the thresholds are 2 x 1040 / 3 = 693 and 346.
      {5, 693, 1040, 0, 0},     {5, 692, 1040, 200, 0},   {5, 347, 1040, 200, 0},
      {5, 346, 1040, 400, 0},
  };
  ExpectCells(cases, State.PlayerHp, State.PlayerMaxHp, State.PlayerClicked, State.PlayerCell);
}

TEST_F(BattleHudTest, OpponentCellFollowsStepAndHitPoints) {
  const CellCase cases[] = {
      {5, 666, 1000, 0, 0},    {6, 665, 1000, 200, 0},  {7, 334, 1000, 200, 0},
      {8, 333, 1000, 400, 0},  {13, 0, 1000, 400, 390}, {14, 1000, 1500, 0, 0},
      {16, 999, 1500, 200, 0}, {17, 501, 1500, 200, 0}, {18, 500, 1500, 400, 0},
      {4, 0, 0, 0, 0},         {4, 1, 1500, 0, 0},      {15, 2500, 2500, 0, 390},
      {15, 0, 600, 0, 390},    {10, 0, 600, 400, 390},
  };
  ExpectCells(cases, State.OpponentHp, State.OpponentMaxHp, State.OpponentClicked,
              State.OpponentCell);
}

TEST_F(BattleHudTest, FightersNotYetEnteredKeepTheirCells) {
  for (int step : {0, 1, 2, 3}) {
    SCOPED_TRACE(step);
    State.BattleStep = step;
    State.PlayerCell[0] = State.PlayerCell[1] = -7;
    State.OpponentCell[0] = State.OpponentCell[1] = -7;
    State.PlayerClicked = State.OpponentClicked = 1;
    DrawBattleHud();
    EXPECT_EQ(State.PlayerCell[0], step >= 2 ? 0 : -7);
    EXPECT_EQ(State.OpponentCell[0], -7);
    EXPECT_EQ(State.OpponentCell[1], -7);
    EXPECT_EQ(State.PlayerClicked, 1);
    EXPECT_EQ(State.OpponentClicked, 1);
  }
}

TEST_F(BattleHudTest, ClickPoseShowsForOneDrawAndClearsTheFlag) {
  struct Side {
    int step;
    uint8_t* flag;
    int* cell;
  };
  const Side sides[] = {{10, &State.PlayerClicked, State.PlayerCell},
                        {15, &State.OpponentClicked, State.OpponentCell}};
  State.PlayerHp = State.PlayerMaxHp = 1000;
  State.OpponentHp = State.OpponentMaxHp = 600;
  for (const Side& s : sides) {
    SCOPED_TRACE(s.step);
    State.BattleStep = s.step;
    State.PlayerClicked = State.OpponentClicked = 0;
    *s.flag = 1;
    DrawBattleHud();
    EXPECT_EQ(s.cell[0], 200);
    EXPECT_EQ(s.cell[1], 390);
    EXPECT_EQ(*s.flag, 0);
    DrawBattleHud();
    EXPECT_EQ(s.cell[0], 0);
    EXPECT_EQ(s.cell[1], 390);
  }
}

TEST_F(BattleHudTest, FlagSetOutsideTheClickPhaseStaysSet) {
  State.PlayerHp = State.PlayerMaxHp = 1000;
  State.OpponentHp = State.OpponentMaxHp = 600;
  for (int step : {4, 5, 11, 13, 14, 16, 18}) {
    SCOPED_TRACE(step);
    State.BattleStep = step;
    State.PlayerClicked = State.OpponentClicked = 1;
    DrawBattleHud();
    EXPECT_EQ(State.PlayerClicked, 1);
    EXPECT_EQ(State.OpponentClicked, 1);
  }
  // Each fighter's flag is consumed only in its own phase.
  State.BattleStep = 15;
  DrawBattleHud();
  EXPECT_EQ(State.PlayerClicked, 1);
  EXPECT_EQ(State.OpponentClicked, 0);
  EXPECT_EQ(State.PlayerCell[0], 0);
  EXPECT_EQ(State.PlayerCell[1], 0);
  // The next player phase opens with the pose the old flag asks for.
  State.BattleStep = 10;
  DrawBattleHud();
  EXPECT_EQ(State.PlayerClicked, 0);
  EXPECT_EQ(State.PlayerCell[0], 200);
  EXPECT_EQ(State.PlayerCell[1], 390);
}

// A character sheet whose six cells carry the fixture colours, with a magenta
// corner in every cell to show the key colour is skipped.
int MakeSheet() {
  return MakeImage(600, 780, [] {
    for (int i = 0; i < 6; ++i) {
      int x = 200 * (i % 3), y = 390 * (i / 3);
      DrawRectangle(x, y, x + 200, y + 390, Packed(kCellColours[i]), 1);
      DrawRectangle(x, y, x + 20, y + 20, Packed(kMagenta), 1);
    }
  });
}

TEST_F(BattleHudTest, FightersAreDrawnFromTheirSheetsAtTheirPlaces) {
  State.Round = 3;
  Assets.CharaImages[0] = MakeSheet();
  Assets.CharaImages[State.Round + 1] = MakeSheet();
  ASSERT_NE(Assets.CharaImages[0], -1);
  struct Case {
    int step, player_hp, opponent_hp;
    int player_cell, opponent_cell;  // index into kCellColours, -1 not drawn
  };
  const Case cases[] = {
      {1, 0, 0, -1, -1},       {2, 0, 0, 0, -1},         {4, 1000, 0, 0, 0},
      {5, 600, 1500, 1, 0},    {12, 300, 600, 2, 1},     {13, 1000, 0, 0, 5},
      {10, 1000, 1500, 3, 0},  {15, 0, 1500, 5, 3},
  };
  State.PlayerMaxHp = 1000;
  State.OpponentMaxHp = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    State.BattleStep = c.step;
    State.PlayerHp = c.player_hp;
    State.OpponentHp = c.opponent_hp;
    Draw();
    const int xs[2] = {16, 419};
    const int cells[2] = {c.player_cell, c.opponent_cell};
    for (int side = 0; side < 2; ++side) {
      int x = xs[side];
      if (cells[side] < 0) {
        EXPECT_TRUE(Box(x, 64, x + 199, 453, kBackground));
        continue;
      }
      EXPECT_TRUE(Box(x + 20, 64, x + 199, 453, kCellColours[cells[side]]));
      EXPECT_TRUE(Box(x, 64, x + 19, 83, kBackground));  // key colour skipped
      EXPECT_TRUE(Span(x, x + 199, 454, kBackground));
    }
  }
}

}  // namespace
