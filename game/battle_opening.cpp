// Steps 0-9 of the battle: the round's opening (banners, background, music,
// both fighters entering and filling up) and the start of every exchange,
// which ends by arming the player's click phase. They read no input.
#include <cstdio>

#include "game.h"
#include "platform.h"
#include "round_table.h"

namespace {

// Step timer limits. The odd lengths are the game's own: steps 1-3 last 26
// passes, step 4 tests before its increment and lasts 27, step 5 lasts 60
// (61 when step 18 enters it with the timer at 0), steps 7 and 9 last 31.
constexpr int kEntryLimit = 25;     // steps 1-4: move on once above this
constexpr int kAnnounceEnd = 60;    // step 5: move on once at least this
constexpr int kHoldLimit = 30;      // steps 7 and 9: move on once above this

constexpr int kPlayerEntryVoice = 1;  // VOICE1
constexpr int kReadySound = 7;        // SOUND7
constexpr int kGoSound = 8;           // SOUND8

const char* const kAttackText = "zevの攻撃！";
const char* const kReadyText = "レディー！";
const char* const kGoText = "ゴ～！";
// The player's fill message names "まさお", not the fighter's name.
const char* const kPlayerFillName = "まさお";

const RoundRow& Row() { return RoundTable[State.Round]; }

// A pause on the battle screen, 26 passes, then the next step.
void Pause(BattleLocals& b, int next_step) {
  DrawBattleHud();
  b.StepTimer += 1;
  if (b.StepTimer > kEntryLimit) {
    b.StepTimer = 0;
    State.BattleStep = next_step;
  }
}

// On a fighter's first entry pass: show it, then hold for its entry voice.
void EntryVoice(BattleLocals& b, int voice) {
  if (b.StepTimer != 0) return;
  PresentFrame();
  PlaySoundClip(voice, kPlayWait, 1);
  DrawBattleHud();
}

}  // namespace

// Round opening: both banners, the background assembling, the music.
void BattleStep0(BattleLocals& b) {
  const RoundRow& row = Row();
  ShowBanner(row.BannerText);
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "zev　ＶＳ　%s",
                row.OpponentName);
  ShowBanner(b.TextBuffer);
  AssembleTiles(Assets.BackImages[BackgroundNumber(State.Round) - 1]);
  DrawBattleHud();
  StartMidiTune(Music(row.BattleTune), kPlayLoop);
  b.StepTimer = 0;
  State.BattleStep = kStepPauseBeforePlayer;
}

// Pause with no fighter shown.
void BattleStep1(BattleLocals& b) { Pause(b, kStepPlayerEnters); }

// The player enters; its hit points fill on the last pass.
void BattleStep2(BattleLocals& b) {
  DrawBattleHud();
  EntryVoice(b, Voice(kPlayerEntryVoice));
  b.StepTimer += 1;
  if (b.StepTimer > kEntryLimit) {
    State.PlayerHp = State.PlayerMaxHp;
    ShowHpFill(kPlayerFillName, State.PlayerMaxHp);
    DrawBattleHud();
    b.StepTimer = 0;
    State.BattleStep = kStepPauseBeforeOpponent;
  }
}

void BattleStep3(BattleLocals& b) { Pause(b, kStepOpponentEnters); }

// The opponent enters; the timer is tested before its increment, so the
// step lasts 27 passes and step 5 starts with the timer at 1.
void BattleStep4(BattleLocals& b) {
  const RoundRow& row = Row();
  DrawBattleHud();
  EntryVoice(b, Voice(EntryVoiceNumber(State.Round)));
  if (b.StepTimer > kEntryLimit) {
    State.OpponentMaxHp = row.MaxHp;
    State.OpponentHp = State.OpponentMaxHp;
    ShowHpFill(row.OpponentName, State.OpponentHp);
    DrawBattleHud();
    b.StepTimer = 0;
    State.BattleStep = kStepPlayerAnnounced;
  }
  b.StepTimer += 1;
}

// "zevの攻撃！", the first step of every exchange.
void BattleStep5(BattleLocals& b) {
  DrawBattleHud();
  DrawBattleLine(1, kAttackText, kWhite);
  if (b.StepTimer >= kAnnounceEnd) {
    State.BattleStep = kStepReady;
    b.StepTimer = 0;
  }
  b.StepTimer += 1;
}

// "レディー！": SOUND7 starts once the text is on screen.
void BattleStep6(BattleLocals&) {
  DrawBattleHud();
  DrawBattleLine(1, kReadyText, kWhite);
  PresentFrame();
  PlaySoundClip(Sound(kReadySound), kPlayBackground, 1);
  State.BattleStep = kStepReadyHeld;
}

// "レディー！" held, two presents a pass.
void BattleStep7(BattleLocals& b) {
  DrawBattleHud();
  DrawBattleLine(1, kReadyText, kWhite);
  PresentFrame();
  if (b.StepTimer > kHoldLimit) {
    State.BattleStep = kStepGo;
    b.StepTimer = 0;
  }
  b.StepTimer += 1;
}

// "ゴ～！": SOUND8 starts before the pass presents the text.
void BattleStep8(BattleLocals&) {
  DrawBattleHud();
  DrawBattleLine(1, kGoText, kWhite);
  PlaySoundClip(Sound(kGoSound), kPlayBackground, 1);
  State.BattleStep = kStepGoHeld;
}

// "ゴ～！" held, then the player's click phase is armed. The phase's clock
// starts after this pass's extra present. ButtonLatch is left as it is.
void BattleStep9(BattleLocals& b) {
  DrawBattleHud();
  DrawBattleLine(1, kGoText, kWhite);
  PresentFrame();
  if (b.StepTimer > kHoldLimit) {
    State.BattleStep = kStepPlayerClicks;
    b.StepTimer = 0;
    b.ClickCount = 0;
    b.Multiplier = 1;
    b.PhaseStart = ReadMillisecondClock(0);
  }
  b.StepTimer += 1;
}
