// The global game state, the asset catalogue and its loading at start-up,
// and the reset that sets a finished or abandoned game back to the title.
#include <cstdio>

#include "game_state.h"
#include "platform.h"

GameState State;
AssetCatalogue Assets = MissingAssets();

namespace {

constexpr int kSingleCopy = 1;  // a sound restarts if played while it sounds

// Names run from 1 up without leading zeros; asset n lands at index n - 1.
void LoadNumberedImages(int* table, int count, const char* pattern, const char* type) {
  char name[kTextBufferBytes];
  for (int n = 1; n <= count; ++n) {
    std::snprintf(name, sizeof name, pattern, n);
    table[n - 1] = LoadImageResource(name, type);
  }
}

void LoadNumberedSounds(int* table, int count, const char* pattern) {
  char name[kTextBufferBytes];
  for (int n = 1; n <= count; ++n) {
    std::snprintf(name, sizeof name, pattern, n);
    table[n - 1] = LoadSoundResource(name, "WAVE", kSingleCopy);
  }
}

void LoadNumberedTunes(int* table, int count, const char* pattern) {
  char name[kTextBufferBytes];
  for (int n = 1; n <= count; ++n) {
    std::snprintf(name, sizeof name, pattern, n);
    table[n - 1] = LoadMidiResource(name, "MIDI");
  }
}

}  // namespace

// No load result is tested: a missing asset keeps -1, which every platform
// call ignores, so the game still plays without it.
void LoadAssetCatalogue() {
  LoadNumberedImages(Assets.BackImages, 6, "BACK%d", "JPEG");
  LoadNumberedImages(Assets.CharaImages, 7, "CHARA%d", "PNG");
  Assets.LogoImage = LoadImageResource("LOGO", "JPEG");
  Assets.TitleImage = LoadImageResource("TITLE", "JPEG");
  Assets.PowerIconImage = LoadImageResource("CHIKARA", "PNG");
  Assets.OffscreenImage = CreateBlankImage(kScreenWidth, kScreenHeight);
  LoadNumberedSounds(Assets.SoundClips, 11, "SOUND%d");
  LoadNumberedSounds(Assets.VoiceClips, 42, "VOICE%d");
  LoadNumberedTunes(Assets.MidiTunes, 8, "MUSIC%d");
}

// Only the battle state: the chord latch, the credits, the battle screen's
// cells and the frame loop's own values are left as they are.
void ResetGame() {
  State.Scene = kSceneTitle;
  State.Round = 0;
  State.BattleStep = kStepRoundOpening;
  State.PlayerHp = 0;
  State.PlayerMaxHp = kStartMaxHp;
  State.OpponentMaxHp = 0;
  State.OpponentHp = 0;
  ClearRoundPower();
}

void ClearRoundPower() {
  State.HolyPower = 0;
  for (uint8_t& flag : State.PowerFlags) flag = 0;
  State.HealUsed = 0;
}
