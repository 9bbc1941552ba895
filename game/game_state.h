// Everything the game remembers: the global state, the frame loop's
// per-battle values, the asset catalogue and the reset, with the constants
// more than one scene uses.
#pragma once

#include <cstdint>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kHolyPowerFull = 50;  // the gauge's top: HolyPower stops here
constexpr int kTitleTune = 1;       // MUSIC1, the title's loop
constexpr int kLeftButton = 1;      // the left button's bit in ReadMouseButtons

constexpr int kSceneTitle = 10;
constexpr int kSceneBattle = 20;
constexpr int kSceneCredits = 30;

// The battle steps, one handler each (BattleStepN runs step N), in the order
// an exchange runs them; the numbers are the game's own.
constexpr int kStepRoundOpening          =  0;  // the round's banners, background and tune
constexpr int kStepPauseBeforePlayer     =  1;  // a pause with no fighter shown
constexpr int kStepPlayerEnters          =  2;  // the player enters; its hit points fill
constexpr int kStepPauseBeforeOpponent   =  3;  // a pause with the player alone
constexpr int kStepOpponentEnters        =  4;  // the opponent enters; its hit points fill
constexpr int kStepPlayerAnnounced       =  5;  // "zevの攻撃！", the first step of every exchange
constexpr int kStepReady                 =  6;  // "レディー！" shown, SOUND7 started
constexpr int kStepReadyHeld             =  7;  // "レディー！" held, two presents a pass
constexpr int kStepGo                    =  8;  // "ゴ～！", SOUND8 before the present
constexpr int kStepGoHeld                =  9;  // "ゴ～！" held; arms the player's click phase
constexpr int kStepPlayerClicks          = 10;  // the player's click phase, 3000 ms
constexpr int kStepPlayerAttacks         = 11;  // the heal of flag 4, the attack voice
constexpr int kStepPlayerHits            = 12;  // the damage message; the opponent's bar falls
constexpr int kStepOpponentLoses         = 13;  // the opponent's loss: its turn or its defeat
constexpr int kStepOpponentAnnounced     = 14;  // "%sの攻撃！"; arms the opponent's click phase
constexpr int kStepOpponentClicks        = 15;  // the opponent's click phase, 3000 ms
constexpr int kStepOpponentAttacks       = 16;  // the attack voice
constexpr int kStepOpponentHits          = 17;  // the damage message; the player's bar falls
constexpr int kStepPlayerLoses           = 18;  // the player's loss: a new exchange or its defeat

constexpr int kStartMaxHp = 1000;  // the player's maximum at the start of a game

constexpr int kCreditsLineCount = 78;
constexpr int kCreditsLineBytes = 128;
constexpr double kCreditsStartY = 522.0;

struct GameState {
  int Scene = kSceneTitle;
  int Round = 0;
  int BattleStep = 0;
  int PlayerHp = 0;
  int PlayerMaxHp = kStartMaxHp;
  int OpponentHp = 0;
  int OpponentMaxHp = 0;
  int HolyPower = 0;
  uint8_t PowerFlags[4] = {};  // power flags 1 to 4
  int PowerAmount = 0;
  uint8_t HealUsed = 0;
  uint8_t PlayerClicked = 0;
  uint8_t OpponentClicked = 0;
  int PlayerCell[2] = {};    // x, y
  int OpponentCell[2] = {};  // x, y
  uint8_t MaxHpChordLatch = 0;
  char CreditsLines[kCreditsLineCount][kCreditsLineBytes] = {};
  double CreditsScrollY = kCreditsStartY;

  bool operator==(const GameState&) const = default;  // for tests
};

extern GameState State;

// Power flag n, 1 to 4, is set.
inline bool PowerFlag(int n) { return State.PowerFlags[n - 1] != 0; }
// The gauge, the power flags and the heal start afresh: a new round, a lost
// game, a reset.
void ClearRoundPower();

constexpr int kTextBufferBytes = 128;

// The frame loop's own values, kept from pass to pass and handed to the
// battle steps by reference. ResetGame does not touch them.
struct BattleLocals {
  int StepTimer = 0;
  int ClickCount = 0;
  int Multiplier = 1;
  int ButtonLatch = 0;
  int OpponentClickDivisor = 1;
  uint32_t PhaseStart = 0;
  char TextBuffer[kTextBufferBytes] = {};
};

inline int AttackBase(const BattleLocals& b) { return b.ClickCount * b.Multiplier; }

// The asset catalogue: handles as the loaders returned them, -1 included.
struct AssetCatalogue {
  int BackImages[6];
  int CharaImages[7];
  int LogoImage;
  int TitleImage;
  int PowerIconImage;
  int OffscreenImage;
  int SoundClips[11];
  int VoiceClips[42];
  int MidiTunes[8];
};

extern AssetCatalogue Assets;

// A catalogue with every slot -1, as before LoadAssetCatalogue.
constexpr AssetCatalogue MissingAssets() {
  AssetCatalogue a{};
  for (int& h : a.BackImages) h = -1;
  for (int& h : a.CharaImages) h = -1;
  a.LogoImage = a.TitleImage = a.PowerIconImage = a.OffscreenImage = -1;
  for (int& h : a.SoundClips) h = -1;
  for (int& h : a.VoiceClips) h = -1;
  for (int& h : a.MidiTunes) h = -1;
  return a;
}

// Sound effects and tunes by their resource number (SOUND1 is SoundClips[0]).
inline int Sound(int n) { return Assets.SoundClips[n - 1]; }
inline int Voice(int n) { return Assets.VoiceClips[n - 1]; }
inline int Music(int n) { return Assets.MidiTunes[n - 1]; }

void LoadAssetCatalogue();
void ResetGame();
