// The game's routines, one header so every scene and step sees the others.
#pragma once

#include "game_state.h"

// Entry and frame loop.
int RunGame();
// RunGame's start-up, from seeding the generator to the asset catalogue:
// StartPlatform's result, and nothing after it is done when that is -1.
int StartUp();
void IntroSequence();
// The end of a game, won or lost: round 0 from its opening with the step
// timer at 0, the intro again, then ResetGame (the title scene).
void ReturnToTitle(BattleLocals& b);
// One pass of the frame loop: pump, Esc, clear, the scene's frame, the reset
// chord, present. -1 when the loop ends (a quit or Esc), before any drawing.
int RunFramePass(BattleLocals& b);

// Scenes.
void UpdateTitle();
void RunBattlePass(BattleLocals& b);
void StartCredits();
void UpdateCredits(BattleLocals& b);

// Effects with frame loops of their own.
void AssembleTiles(int image);
void ScatterTiles(int image);
void ShowBanner(const char* text);
// Ends an effect's frame: spins on GetTickCount, without sleeping or pumping,
// until 15 ms have passed since frame_start (modulo 2^32).
void HoldFrameMinimum(uint32_t frame_start);

// Battle screen and battle texts.
void DrawBattleHud();
struct Rgb {
  int r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kPink{255, 192, 192};

void DrawBattleLine(int line, const char* text, Rgb colour);
void ShowHpFill(const char* name, int amount);

// The battle steps, one handler per step.
void BattleStep0(BattleLocals& b);
void BattleStep1(BattleLocals& b);
void BattleStep2(BattleLocals& b);
void BattleStep3(BattleLocals& b);
void BattleStep4(BattleLocals& b);
void BattleStep5(BattleLocals& b);
void BattleStep6(BattleLocals& b);
void BattleStep7(BattleLocals& b);
void BattleStep8(BattleLocals& b);
void BattleStep9(BattleLocals& b);
void BattleStep10(BattleLocals& b);
void BattleStep11(BattleLocals& b);
void BattleStep12(BattleLocals& b);
void BattleStep13(BattleLocals& b);
void BattleStep14(BattleLocals& b);
void BattleStep15(BattleLocals& b);
void BattleStep16(BattleLocals& b);
void BattleStep17(BattleLocals& b);
void BattleStep18(BattleLocals& b);

// Rules of the turns, shared by the steps and their tests.
// The damage message of either turn, after DrawBattleHud: line 1 as already
// formatted in TextBuffer, line 2 as given, both white. Entered with
// StepTimer 1, it lasts 39 passes; its last one plays the hit sound, takes
// the damage off `hp` (never below 0) and moves on to `next_step`.
void ShowDamageMessage(BattleLocals& b, const char* line2, int hit_sound, int& hp,
                       int damage, int next_step);
// Both click phases last this long on the millisecond clock.
constexpr int kPhaseMillis = 3000;
// Milliseconds since a phase began: the wrapping 32-bit difference, signed.
int32_t PhaseElapsed(uint32_t phase_start);
// The three lines of a click phase: the tally, the attack base with what the
// power flags add or take (sign "＋" or "－"; the bare base when sign is
// null) and the seconds left.
void DrawClickPhaseLines(BattleLocals& b, const char* sign, int power);
// Sets power flags 1-4 as the gauge has reached 20, 30, 40 and 50; never clears.
void SetPowerFlagsFromGauge();
// The player's bonus on an attack base, from the present power flags.
int PlayerPowerBonus(int attack_base);
// How much of the opponent's attack base the present power flags take off.
int OpponentPowerReduction(int attack_base);
// The attack voices go by the size of the attack: the first band whose upper
// bound holds the attack base gives the voice.
struct VoiceBand {
  int up_to;  // attack bases up to this one, inclusive
  int voice;  // a VOICE number, or which of the round's attack voices
};
template <int N>
int VoiceForAttack(const VoiceBand (&bands)[N], int attack_base) {
  for (const VoiceBand& band : bands) {
    if (attack_base <= band.up_to) return band.voice;
  }
  return bands[N - 1].voice;
}

// VOICE number of the player's attack voice for an attack base.
int PlayerAttackVoiceNumber(int attack_base);
// Which of the round's three attack voices (0-2) the opponent plays.
int OpponentAttackVoiceIndex(int attack_base);
// Parses credits text bytes into the line table; returns the lines stored.
int ParseCreditsText(const unsigned char* text, uint32_t size,
                     char (*lines)[kCreditsLineBytes]);
