// The end of every exchange: the damage taken shown under the fighter's name
// (steps 13 and 18), then the next turn, or the defeat sequence and what
// follows it: the next round, the hidden round, the credits or the title.
#include <cstdio>

#include "game.h"
#include "platform.h"
#include "round_table.h"

namespace {

constexpr int kDisplayPasses = 30;
// StepTimer from 30 on: where the defeat sequence stands.
constexpr int kSequenceStart = 30;
constexpr int kAfterFirstVoice = 31;
constexpr int kAfterSecondVoice = 32;
constexpr int kJinglePlaying = 33;

constexpr int kLastNormalRound = 4;

struct DefeatSequence {
  int first_voice;   // VOICE numbers
  int second_voice;
  int jingle;        // MUSIC number
  const char* message;
};

DefeatSequence OpponentDefeated() {
  return {OpponentBeatenVoiceNumber(State.Round), 5, 6, "倒しました！"};
}

DefeatSequence PlayerDefeated() {
  return {PlayerBeatenVoiceNumber(State.Round), 6, 5, "やられました。"};
}

void DrawDamageDisplay(BattleLocals& b, const char* name, int damage, Rgb colour) {
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%s", name);
  DrawBattleLine(1, b.TextBuffer, colour);
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%d", -damage);
  DrawBattleLine(2, b.TextBuffer, colour);
}

// One pass of a defeat sequence. A sound or tune that cannot be played counts
// as finished, so without sound the whole sequence runs in one pass. True
// when the screen has broken apart and the outcome is due.
bool RunDefeatSequence(BattleLocals& b, const DefeatSequence& d) {
  const int jingle = Music(d.jingle);
  if (b.StepTimer == kSequenceStart) {
    StopMidiTune(Music(RoundTable[State.Round].BattleTune));
    PlaySoundClip(Voice(d.first_voice), kPlayWait, 1);
    b.StepTimer = kAfterFirstVoice;
  }
  if (b.StepTimer == kAfterFirstVoice && IsSoundClipPlaying(Voice(d.first_voice)) != 1) {
    PlaySoundClip(Voice(d.second_voice), kPlayWait, 1);
    b.StepTimer = kAfterSecondVoice;
  }
  bool start_failed = false;
  if (b.StepTimer == kAfterSecondVoice && IsSoundClipPlaying(Voice(d.second_voice)) != 1) {
    start_failed = StartMidiTune(jingle, kPlayBackground) == -1;
  }
  const int playing = IsMidiTunePlaying(jingle);
  if (playing == 1 ||
      (b.StepTimer == kAfterSecondVoice && (start_failed || playing == -1))) {
    b.StepTimer = kJinglePlaying;
  }
  DrawBattleLine(1, d.message, kWhite);
  if (b.StepTimer != kJinglePlaying || IsMidiTunePlaying(jingle) == 1) return false;
  CaptureTargetToImage(0, 0, kScreenWidth, kScreenHeight, Assets.OffscreenImage, 1);
  ScatterTiles(Assets.OffscreenImage);
  return true;
}

// The next round carries PlayerMaxHp over; the hidden round opens only when
// round 4 ends with a full gauge.
void OpponentDefeatedOutcome(BattleLocals& b) {
  State.Round += 1;
  if ((State.Round == kLastNormalRound + 1 && State.HolyPower != kHolyPowerFull) ||
      State.Round == kHiddenRound + 1) {
    StartCredits();
    return;
  }
  State.BattleStep = kStepRoundOpening;
  b.StepTimer = 0;
  b.ClickCount = 0;
  b.Multiplier = 1;
  State.PlayerHp = 0;
  State.OpponentMaxHp = 0;
  State.OpponentHp = 0;
  ClearRoundPower();
}

// The power and the maximum are back to their start before the intro runs.
void PlayerDefeatedOutcome(BattleLocals& b) {
  ClearRoundPower();
  State.PlayerMaxHp = kStartMaxHp;
  ReturnToTitle(b);
}

}  // namespace

// The opponent's loss; then its turn, or its defeat.
void BattleStep13(BattleLocals& b) {
  DrawBattleHud();
  if (b.StepTimer < kDisplayPasses) {
    DrawDamageDisplay(b, RoundTable[State.Round].OpponentName,
                      AttackBase(b) + State.PowerAmount, kYellow);
    b.StepTimer += 1;
  }
  if (b.StepTimer < kDisplayPasses) return;
  if (State.OpponentHp > 0) {
    State.BattleStep = kStepOpponentAnnounced;
    b.StepTimer = 0;
    return;
  }
  if (RunDefeatSequence(b, OpponentDefeated())) OpponentDefeatedOutcome(b);
}

// The player's loss; then a new exchange, or the player's defeat.
void BattleStep18(BattleLocals& b) {
  DrawBattleHud();
  if (b.StepTimer < kDisplayPasses) {
    DrawDamageDisplay(b, "zev", AttackBase(b) - State.PowerAmount, kPink);
    b.StepTimer += 1;
  }
  if (b.StepTimer < kDisplayPasses) return;
  if (State.PlayerHp > 0) {
    b.ClickCount = 0;
    b.Multiplier = 1;
    State.BattleStep = kStepPlayerAnnounced;
    b.StepTimer = 0;
    return;
  }
  if (RunDefeatSequence(b, PlayerDefeated())) PlayerDefeatedOutcome(b);
}
