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
constexpr double kGaugeFull = 50.0;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGaugeBrown{120, 35, 20};
constexpr Rgb kGaugeRed{220, 65, 50};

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

void DrawWhiteText(int x, int y, const char* text) {
  DrawTextAt(x, y, text, Pack(kWhite), 0);
}

// A red frame with a white border; the fills go inside it.
void DrawFrame(int x1, int y1, int x2, int y2, Rgb inside) {
  DrawRectangle(x1, y1, x2, y2, Pack(inside), 1);
  DrawRectangle(x1, y1, x2, y2, Pack(kWhite), 0);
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
  return static_cast<int>(holy_power / kGaugeFull * kGaugeInside);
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

void DrawFighter(int x, int image, int cell_store[2]) {
  DrawImagePart(x, 64, cell_store[0], cell_store[1], kCellWidth, kCellHeight,
                image, 1, 0);
}

void DrawPlayer() {
  Cell c = ChooseCell(State.PlayerHp, State.PlayerMaxHp, kPlayerClickStep,
                      State.PlayerClicked);
  State.PlayerCell[0] = c.x;
  State.PlayerCell[1] = c.y;
  DrawFighter(16, Assets.CharaImages[0], State.PlayerCell);
}

void DrawOpponent() {
  Cell c = ChooseCell(State.OpponentHp, State.OpponentMaxHp,
                      kOpponentClickStep, State.OpponentClicked);
  State.OpponentCell[0] = c.x;
  State.OpponentCell[1] = c.y;
  int sheet = OpponentSheetNumber(State.Round) - 1;
  DrawFighter(419, Assets.CharaImages[sheet], State.OpponentCell);
}

}  // namespace

void DrawBattleHud() {
  const RoundRow& row = RoundTable[State.Round];
  char text[128];

  DrawImage(0, 0, Assets.BackImages[BackgroundNumber(State.Round) - 1], 0);
  SetTextSize(kHudTextSize);
  DrawWhiteText(5, 5, "zev");
  DrawWhiteText(5, 35, row.OpponentName);

  DrawFrame(88, 5, 480, 26, kRed);
  DrawFrame(88, 40, 480, 61, kRed);
  if (State.PlayerHp > 0) {
    int w = HpFillWidth(State.PlayerHp, State.PlayerMaxHp);
    DrawRectangle(89, 6, 89 + w, 25, Pack(kYellow), 1);
  }
  if (State.OpponentHp > 0) {
    // Bottom edge 61: over its width the fill covers the frame's bottom row.
    int w = HpFillWidth(State.OpponentHp, State.OpponentMaxHp);
    DrawRectangle(89, 41, 89 + w, 61, Pack(kYellow), 1);
  }
  std::snprintf(text, sizeof text, "%d/%d", State.PlayerHp, State.PlayerMaxHp);
  DrawWhiteText(485, 5, text);
  std::snprintf(text, sizeof text, "%d/%d", State.OpponentHp,
                State.OpponentMaxHp);
  DrawWhiteText(485, 40, text);

  if (State.BattleStep >= kPlayerFirstStep) DrawPlayer();
  if (State.BattleStep >= kOpponentFirstStep) DrawOpponent();

  DrawWhiteText(222, 247, "聖なる力");
  DrawFrame(222, 277, 318, 304, kGaugeBrown);
  if (State.HolyPower > 0) {
    int g = GaugeFillWidth(State.HolyPower);
    DrawRectangle(223, 278, 223 + g, 303, Pack(kGaugeRed), 1);
  }
  std::snprintf(text, sizeof text, "%d / 50", State.HolyPower);
  DrawWhiteText(321, 277, text);

  for (int n = 0; n < 4; ++n) {
    if (State.PowerFlags[n] != 1) continue;
    const IconPlace& icon = kPowerIcons[n];
    DrawImagePart(icon.x, icon.y, icon.src_x, 0, kIconWidth, kIconHeight,
                  Assets.PowerIconImage, 1, 0);
  }
}
