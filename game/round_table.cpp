// The six rounds: five normal opponents and the hidden round. The pictures
// and voices follow from the index (round_table.h).
#include "round_table.h"

constexpr RoundRow RoundTable[kRoundCount] = {
    // banner         opponent  max hp  divisor  tune
    {"第１回戦", "アオス", 600, 10, 2},
    {"第２回戦", "北白豚", 800, 9, 2},
    {"第３回戦", "ただし", 1000, 8, 3},
    {"第４回戦", "オニ君", 1500, 7, 3},
    {"最終回戦", "おたま", 2000, 6, 4},
    {"裏ステージ", "ピン子", 2500, 3, 8},  // the hidden round
};
