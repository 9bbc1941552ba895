// What differs from round to round: one row per round index, 0-5.
#pragma once

constexpr int kRoundCount = 6;
constexpr int kHiddenRound = 5;

struct RoundRow {
  const char* BannerText;
  const char* OpponentName;
  int MaxHp;
  int ClickDivisor;
  int BattleTune;  // MUSIC number
};

extern const RoundRow RoundTable[kRoundCount];

// The image and voice columns follow from the round index.
inline int BackgroundNumber(int r) { return r + 1; }     // BACK(r+1)
inline int OpponentSheetNumber(int r) { return r + 2; }  // CHARA(r+2)
inline int EntryVoiceNumber(int r) { return 7 + 6 * r; }
inline int AttackVoiceNumber(int r, int k) { return 8 + 6 * r + k; }  // k 0-2
inline int PlayerBeatenVoiceNumber(int r) { return 11 + 6 * r; }
inline int OpponentBeatenVoiceNumber(int r) { return 12 + 6 * r; }
