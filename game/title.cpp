// The title scene: the TITLE picture and its prompt, the hidden left Shift
// chords (starting round, +1000 maximum hit points), and the click to start.
#include "game.h"
#include "platform.h"

namespace {

enum class Chord { kChooseRound, kRaiseMaxHp, kClearLatch };

struct ChordRow {
  int key;
  bool key_down;  // the row applies while the key is down (else while up)
  Chord chord;
  int round;      // for kChooseRound
};

// Walked from the top while left Shift is down; the first row whose key is
// in the stated position and whose condition holds takes effect.
constexpr ChordRow kChordChain[] = {
    {kKey1, true, Chord::kChooseRound, 0},
    {kKey2, true, Chord::kChooseRound, 1},
    {kKey3, true, Chord::kChooseRound, 2},
    {kKey4, true, Chord::kChooseRound, 3},
    {kKey5, true, Chord::kChooseRound, 4},
    {kKey6, true, Chord::kChooseRound, 5},  // the hidden round
    {kKeyU, true, Chord::kRaiseMaxHp, 0},   // once per press of U
    {kKeyU, false, Chord::kClearLatch, 0},  // U released: the next press counts
};

constexpr int kMaxHpRaise = 1000;
constexpr int kChordSound = 9;
constexpr int kStartSound = 10;
constexpr int kPromptX = 128;
constexpr int kPromptY = 320;
constexpr int kPromptSize = 32;

bool ChordHolds(const ChordRow& row) {
  switch (row.chord) {
    case Chord::kChooseRound: return State.Round != row.round;
    case Chord::kRaiseMaxHp: return State.MaxHpChordLatch == 0;
    case Chord::kClearLatch: return true;
  }
  return false;
}

void ApplyChord(const ChordRow& row) {
  switch (row.chord) {
    case Chord::kChooseRound:
      PlaySoundClip(Sound(kChordSound), kPlayBackground, 1);
      State.Round = row.round;
      break;
    case Chord::kRaiseMaxHp:
      PlaySoundClip(Sound(kChordSound), kPlayBackground, 1);
      State.PlayerMaxHp += kMaxHpRaise;
      State.MaxHpChordLatch = 1;
      break;
    case Chord::kClearLatch:
      State.MaxHpChordLatch = 0;
      break;
  }
}

void WalkChordChain() {
  for (const ChordRow& row : kChordChain) {
    if ((IsKeyDown(row.key) != 0) != row.key_down) continue;
    if (!ChordHolds(row)) continue;
    ApplyChord(row);
    return;
  }
}

}  // namespace

void UpdateTitle() {
  DrawImage(0, 0, Assets.TitleImage, 0);
  SetTextSize(kPromptSize);
  DrawTextAt(kPromptX, kPromptY, "クリックしたらゲーム開始", PackColour(0, 0, 0), 0);

  if (IsKeyDown(kKeyLeftShift) != 0) WalkChordChain();

  // A level, not a press edge: a button already down starts the battle.
  if ((ReadMouseButtons() & kLeftButton) != 0) {
    StopMidiTune(Music(kTitleTune));
    PlaySoundClip(Sound(kStartSound), kPlayBackground, 1);
    ScatterTiles(Assets.TitleImage);
    ClearDrawTarget();
    State.Scene = kSceneBattle;
  }
}
