// Two hundred whole games in a row in one run of the program, in virtual
// time: a scripted player wins some and loses some, and after the last game
// the state, the handles the platform holds and the heap are as after the
// first win and the first loss.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <random>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "scripted_player.h"
#include "sound_system.h"
#include "surface.h"

namespace {

constexpr int kGames = 200;
constexpr int kReferenceGames = 2;  // a win and a loss
constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kClickOnTitlePass = 3;  // the title's passes before the next game starts
constexpr int kPresentLimit = 50'000'000;

struct Handles {
  int images = 0, sounds = 0, tunes = 0;
  bool operator==(const Handles&) const = default;
};

// Handles are handed out in order and never given back before shutdown, so
// the first that answers "invalid" is the count.
Handles CountHandles() {
  Handles h;
  while (plat::FindImage(h.images + 1) != nullptr) ++h.images;
  plat::SoundClipInfo info;
  while (plat::DescribeSoundClip(h.sounds, info)) ++h.sounds;
  while (plat::MidiTuneLength(h.tunes) >= 0) ++h.tunes;
  return h;
}

// What a new game starts from. The cells, the click poses and the power
// amount are what the last exchange left; the next game sets them before it
// reads them, so they are not compared.
GameState Comparable(GameState s) {
  s.PlayerCell[0] = s.PlayerCell[1] = 0;
  s.OpponentCell[0] = s.OpponentCell[1] = 0;
  s.PlayerClicked = s.OpponentClicked = 0;
  s.PowerAmount = 0;
  return s;
}

struct Snapshot {
  GameState state;
  Handles handles;
  size_t heap_bytes = 0;
};

Snapshot Take() { return {Comparable(State), CountHandles(), mallinfo2().uordblks}; }

TEST(Soak, TwoHundredGamesLeaveStateHandlesAndHeapAsTheFirstTwo) {
  GameHarness h;
  h.SeedRand(2024);
  h.QuitAt(kPresentLimit);

  // Presses per click phase for each game. The first two, a win through the
  // hidden round to the credits and a loss, use every text once, so the
  // glyph cache is filled by the end of the second: that is the reference.
  std::mt19937 pick(7);
  int presses_per_phase[kGames];
  presses_per_phase[0] = kAsFastAsPossible;
  presses_per_phase[1] = 0;
  int planned_wins = 1;
  for (int g = 2; g < kGames; ++g) {
    const unsigned kind = pick() % 3;
    presses_per_phase[g] = kind == 0 ? kAsFastAsPossible : kind == 1 ? 0 : 45;
    if (kind == 0) ++planned_wins;
  }
  ASSERT_GT(planned_wins, 10);
  ASSERT_LT(planned_wins, kGames - 10);

  ScriptedPlayer player([&](int game, int, int) { return presses_per_phase[game]; });
  player.title_pass = kClickOnTitlePass;
  player.games = kGames;
  Snapshot first, last;
  player.on_game_end = [&] {
    if (player.games_done == kReferenceGames) first = Take();
    if (player.games_done == kGames) last = Take();
  };
  int credits_seen = 0;
  bool in_credits = false;
  h.OnPump([&](int presents) {
    headless::ClearLog();  // keeps the log's storage, so it stops growing
    if (State.Scene == kSceneCredits && !in_credits) ++credits_seen;
    in_credits = State.Scene == kSceneCredits;
    player.Pump(presents);
  });

  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(player.games_done, kGames);
  EXPECT_GE(credits_seen, planned_wins);     // the planned wins reach the credits...
  EXPECT_LT(credits_seen, kGames - 10);      // ...and many games are lost
  EXPECT_EQ(last.handles, first.handles);
  EXPECT_EQ(first.handles, (Handles{6 + 7 + 3 + 1, 11 + 42, 8}));
  EXPECT_TRUE(last.state == first.state);
  EXPECT_EQ(last.state.Scene, kSceneTitle);
  EXPECT_EQ(last.heap_bytes, first.heap_bytes);
}

}  // namespace
