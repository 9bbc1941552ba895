// Linked with a resource table that lacks CHARA1 (zev's sheet), SOUND11 (the
// player's hit), VOICE5 (zev's line after a won round) and MUSIC6
// (the round's jingle): the game still plays whole games, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game.h"
#include "one_game.h"
#include "platform.h"

namespace {

constexpr int kAsFastAsPossible = 1 << 20;

// One game from the title back to the title; `presses` a phase. Assets
// keeps the catalogue it loaded.
PlayedGame Play(int presses) {
  OneGame game;
  game.presses = [presses](int, int, int) { return presses; };
  game.seed = 5;
  return PlayOneGame(game);
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(MissingAssets, TheirSlotsHoldMinusOneAndTheRestLoads) {
  Play(0);
  EXPECT_EQ(Assets.CharaImages[0], -1);
  EXPECT_EQ(Assets.SoundClips[10], -1);
  EXPECT_EQ(Assets.VoiceClips[4], -1);
  EXPECT_EQ(Assets.MidiTunes[5], -1);
  EXPECT_NE(Assets.CharaImages[1], -1);
  EXPECT_NE(Assets.SoundClips[9], -1);
  EXPECT_NE(Assets.VoiceClips[5], -1);
  EXPECT_NE(Assets.MidiTunes[6], -1);
}

TEST(MissingAssets, AWonGameStillReachesTheCreditsAndTheTitle) {
  const PlayedGame g = Play(kAsFastAsPossible);
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, WonThroughRound(5));
  EXPECT_FALSE(Has(g.sounds, "VOICE5"));
  EXPECT_FALSE(Has(g.tunes, "MUSIC6"));
  EXPECT_TRUE(Has(g.tunes, "MUSIC7"));  // the credits tune still plays
}

TEST(MissingAssets, ALostGameStillReturnsToTheTitle) {
  const PlayedGame g = Play(0);
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, LostInRoundZero());
  EXPECT_FALSE(Has(g.sounds, "SOUND11"));  // the player's hits land silently
  EXPECT_TRUE(Has(g.sounds, "VOICE11"));   // the beaten zev's line still plays
}

}  // namespace
