// Linked with a resource table that lacks CHARA1 (zev's sheet), SOUND11 (the
// player's hit), VOICE5 (zev's line after a won round) and MUSIC6
// (the round's jingle): the game still plays whole games, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kTitlePassesAtEnd = 30;

struct Game {
  std::vector<std::pair<int, int>> scenes;  // (Scene, Round), each change once
  std::vector<std::string> sounds, tunes;
  AssetCatalogue assets;
  int exit_code = -1;
};

// One game from the title back to the title; `presses` a phase, on
// alternate passes of step 10.
Game Play(int presses) {
  GameHarness h;
  h.SeedRand(5);
  h.QuitAt(400000);
  Game g;
  bool started = false, down = false;
  int count = 0, title_passes = 0, last_presents = -1;
  h.OnPump([&](int presents) {
    const std::pair<int, int> now{State.Scene, State.Round};
    if (g.scenes.empty() || g.scenes.back() != now) g.scenes.push_back(now);
    const bool new_pass = presents != last_presents;
    last_presents = presents;
    if (State.Scene == kSceneTitle && presents >= kIntroPresents) {
      if (started && new_pass && ++title_passes >= kTitlePassesAtEnd) headless::RequestQuit();
      headless::SetMouse(!started && presents >= kIntroPresents + 4 ? 1 : 0);
      return;
    }
    if (State.Scene != kSceneBattle) return;
    started = true;
    if (State.BattleStep != 10) {
      count = 0;
      down = false;
    } else if (new_pass) {
      down = !down && count < presses;
      if (down) ++count;
    }
    headless::SetMouse(down ? 1 : 0);
  });
  g.exit_code = h.Run();
  g.assets = Assets;
  g.sounds = h.SoundsPlayed();
  g.tunes = h.TunesStarted();
  return g;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

using Scenes = std::vector<std::pair<int, int>>;

TEST(MissingAssets, TheirSlotsHoldMinusOneAndTheRestLoads) {
  const Game g = Play(0);
  EXPECT_EQ(g.assets.CharaImages[0], -1);
  EXPECT_EQ(g.assets.SoundClips[10], -1);
  EXPECT_EQ(g.assets.VoiceClips[4], -1);
  EXPECT_EQ(g.assets.MidiTunes[5], -1);
  EXPECT_NE(g.assets.CharaImages[1], -1);
  EXPECT_NE(g.assets.SoundClips[9], -1);
  EXPECT_NE(g.assets.VoiceClips[5], -1);
  EXPECT_NE(g.assets.MidiTunes[6], -1);
}

TEST(MissingAssets, AWonGameStillReachesTheCreditsAndTheTitle) {
  const Game g = Play(kAsFastAsPossible);
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0},
                              {kSceneBattle, 0},
                              {kSceneBattle, 1},
                              {kSceneBattle, 2},
                              {kSceneBattle, 3},
                              {kSceneBattle, 4},
                              {kSceneBattle, 5},
                              {kSceneCredits, 6},
                              {kSceneCredits, 0},
                              {kSceneTitle, 0}}));
  EXPECT_FALSE(Has(g.sounds, "VOICE5"));
  EXPECT_FALSE(Has(g.tunes, "MUSIC6"));
  EXPECT_TRUE(Has(g.tunes, "MUSIC7"));  // the credits tune still plays
}

TEST(MissingAssets, ALostGameStillReturnsToTheTitle) {
  const Game g = Play(0);
  EXPECT_EQ(g.exit_code, 0);
  EXPECT_EQ(g.scenes, (Scenes{{kSceneTitle, 0}, {kSceneBattle, 0}, {kSceneTitle, 0}}));
  EXPECT_FALSE(Has(g.sounds, "SOUND11"));  // the player's hits land silently
  EXPECT_TRUE(Has(g.sounds, "VOICE11"));   // the beaten zev's line still plays
}

}  // namespace
