// The battle screen: background, names, hit-point bars and numbers, both
// fighters in the cell their state calls for, the holy-power gauge and the
// power icons, repainted in full on every call.
#include <cstdio>

#include "game.h"
#include "platform.h"
#include "round_table.h"

namespace {

struct Cell {
  int x, y;  // source corner on the character sheet
};

// The six cells of every character sheet (3 x 2 cells of 200 x 390).
constexpr Cell kHealthy{0, 0};
constexpr Cell kHurt{200, 0};
constexpr Cell kBadlyHurt{400, 0};
constexpr Cell kReady{0, 390};
constexpr Cell kClickPose{200, 390};
constexpr Cell kDefeated{400, 390};
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 390;

constexpr int kPlayerClickStep = kStepPlayerClicks;
constexpr int kOpponentClickStep = kStepOpponentClicks;
constexpr int kPlayerFirstStep = kStepPlayerEnters;    // the player shows from its entry on
constexpr int kOpponentFirstStep = kStepOpponentEnters;  // the opponent likewise
constexpr int kFirstExchangeStep = kStepPlayerAnnounced;  // before this a shown fighter is healthy

constexpr int kHudTextSize = 20;
constexpr int kBarInside = 390;  // inside width of a hit-point frame
constexpr int kGaugeInside = 94;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGaugeBrown{120, 35, 20};
constexpr Rgb kGaugeRed{220, 65, 50};

struct Point {
  int x, y;
};
// Corners as DrawRectangle takes them: right and bottom exclusive.
struct Box {
  int x1, y1, x2, y2;
};
// A fill of width w covers columns x to x + w - 1 of rows top to bottom - 1.
struct Fill {
  int x, top, bottom;
};

// Each fighter's corner of the screen.
struct SideLayout {
  Point name;
  Box frame;      // the hit-point bar's frame
  Fill fill;      // the bar's yellow fill, kBarInside wide when full
  Point numbers;  // "hp/max"
  Point fighter;  // the top-left corner of the sheet cell
};
constexpr SideLayout kPlayerSide = {
    .name = {5, 5},
    .frame = {88, 5, 480, 26},
    .fill = {89, 6, 25},  // inside the frame
    .numbers = {485, 5},
    .fighter = {16, 64},
};
constexpr SideLayout kOpponentSide = {
    .name = {5, 35},
    .frame = {88, 40, 480, 61},
    .fill = {89, 41, 61},  // bottom edge 61: over its width it covers the frame's bottom row
    .numbers = {485, 40},
    .fighter = {419, 64},
};

// The holy-power gauge between the fighters, the power icons under it.
struct GaugeLayout {
  Point label;    // "聖なる力"
  Box frame;
  Fill fill;      // kGaugeInside wide when full
  Point numbers;  // "power / 50"
};
constexpr GaugeLayout kGauge = {
    .label = {222, 247},
    .frame = {222, 277, 318, 304},
    .fill = {223, 278, 303},  // inside the frame
    .numbers = {321, 277},
};

struct IconPlace {
  int x, y, src_x;
};
// Power flags 1 to 4 in a 2 x 2 grid at a pitch of 72; cells of 63 x 60.
constexpr IconPlace kPowerIcons[4] = {
    {222, 309, 0},    // flag 1
    {294, 309, 63},   // flag 2
    {222, 381, 126},  // flag 3
    {294, 381, 189},  // flag 4: its last two source columns lie past the image
};
constexpr int kIconWidth = 63;
constexpr int kIconHeight = 60;

unsigned int Pack(Rgb c) { return PackColour(c.r, c.g, c.b); }

void DrawWhiteText(Point at, const char* text) {
  DrawTextAt(at.x, at.y, text, Pack(kWhite), 0);
}

// A frame with a white border; the fills go inside it.
void DrawFrame(const Box& box, Rgb inside) {
  DrawRectangle(box.x1, box.y1, box.x2, box.y2, Pack(inside), 1);
  DrawRectangle(box.x1, box.y1, box.x2, box.y2, Pack(kWhite), 0);
}

void DrawFill(const Fill& fill, int width, Rgb colour) {
  DrawRectangle(fill.x, fill.top, fill.x + width, fill.bottom, Pack(colour), 1);
}

// Width of a hit-point fill, in double precision and truncated, so that e.g.
// 600 out of 1040 gives 224. A maximum of 0 or below gives no fill.
int HpFillWidth(int hp, int max) {
  if (max <= 0) return 0;
  double q = static_cast<double>(hp) / static_cast<double>(max);
  double p = q * static_cast<double>(kBarInside);
  return static_cast<int>(p);
}

int GaugeFillWidth(int holy_power) {
  return static_cast<int>(holy_power / static_cast<double>(kHolyPowerFull) * kGaugeInside);
}

// A fighter's name, its hit-point bar (no fill at 0) and its "hp/max".
void DrawSide(const SideLayout& side, const char* name, int hp, int max) {
  char text[128];
  DrawWhiteText(side.name, name);
  DrawFrame(side.frame, kRed);
  if (hp > 0) DrawFill(side.fill, HpFillWidth(hp, max), kYellow);
  std::snprintf(text, sizeof text, "%d/%d", hp, max);
  DrawWhiteText(side.numbers, text);
}

// The cell for a fighter's hit points once the exchanges have begun.
Cell CellForHp(int hp, int max) {
  int t2 = 2 * max / 3;
  int t1 = max / 3;
  Cell cell = hp >= t2 ? kHealthy : hp > t1 ? kHurt : kBadlyHurt;
  if (hp == 0) cell = kDefeated;
  return cell;
}

// In its own click phase a fighter shows the click pose once per counted
// click (consuming the flag), else the ready stance.
Cell CellInClickPhase(uint8_t& clicked) {
  if (clicked == 1) {
    clicked = 0;
    return kClickPose;
  }
  return kReady;
}

Cell ChooseCell(int hp, int max, int click_step, uint8_t& clicked) {
  if (State.BattleStep < kFirstExchangeStep) return kHealthy;
  if (State.BattleStep == click_step) return CellInClickPhase(clicked);
  return CellForHp(hp, max);
}

void DrawFighter(Point at, int image, int cell_store[2]) {
  DrawImagePart(at.x, at.y, cell_store[0], cell_store[1], kCellWidth, kCellHeight,
                image, 1, 0);
}

void DrawPlayer() {
  Cell c = ChooseCell(State.PlayerHp, State.PlayerMaxHp, kPlayerClickStep,
                      State.PlayerClicked);
  State.PlayerCell[0] = c.x;
  State.PlayerCell[1] = c.y;
  DrawFighter(kPlayerSide.fighter, Assets.CharaImages[0], State.PlayerCell);
}

void DrawOpponent() {
  Cell c = ChooseCell(State.OpponentHp, State.OpponentMaxHp,
                      kOpponentClickStep, State.OpponentClicked);
  State.OpponentCell[0] = c.x;
  State.OpponentCell[1] = c.y;
  int sheet = OpponentSheetNumber(State.Round) - 1;
  DrawFighter(kOpponentSide.fighter, Assets.CharaImages[sheet], State.OpponentCell);
}

void DrawGauge() {
  char text[128];
  DrawWhiteText(kGauge.label, "聖なる力");
  DrawFrame(kGauge.frame, kGaugeBrown);
  if (State.HolyPower > 0) DrawFill(kGauge.fill, GaugeFillWidth(State.HolyPower), kGaugeRed);
  std::snprintf(text, sizeof text, "%d / 50", State.HolyPower);
  DrawWhiteText(kGauge.numbers, text);
}

}  // namespace

// The two sides lie apart, so each is drawn whole before the other.
void DrawBattleHud() {
  DrawImage(0, 0, Assets.BackImages[BackgroundNumber(State.Round) - 1], 0);
  SetTextSize(kHudTextSize);
  DrawSide(kPlayerSide, "zev", State.PlayerHp, State.PlayerMaxHp);
  DrawSide(kOpponentSide, RoundTable[State.Round].OpponentName, State.OpponentHp,
           State.OpponentMaxHp);

  if (State.BattleStep >= kPlayerFirstStep) DrawPlayer();
  if (State.BattleStep >= kOpponentFirstStep) DrawOpponent();

  DrawGauge();
  for (int n = 0; n < 4; ++n) {
    if (State.PowerFlags[n] != 1) continue;
    const IconPlace& icon = kPowerIcons[n];
    DrawImagePart(icon.x, icon.y, icon.src_x, 0, kIconWidth, kIconHeight,
                  Assets.PowerIconImage, 1, 0);
  }
}
