// No pass allocates: every asset, font, glyph and buffer is made at start-up
// or cached on its first use. A whole game is played twice to fill the
// caches (a win through the hidden round and the credits, then a loss), and
// a third whole game must then allocate nothing at all, counted by a
// replaced malloc (under the sanitizers, by their allocation hook).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game.h"
#include "game_harness.h"
#include "heap_count.h"
#include "platform.h"
#include "scripted_player.h"

namespace {

constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kCountedGame = 3;  // the first two fill the caches
constexpr int kClickOnTitlePass = 3;

TEST(PassAllocation, AWholeGameAfterTheCachesAreFilledAllocatesNothing) {
  GameHarness h;
  h.SeedRand(11);
  h.QuitAt(2'000'000);
  const int presses_per_phase[kCountedGame] = {kAsFastAsPossible, 0, kAsFastAsPossible};
  ScriptedPlayer player([&](int game, int, int) { return presses_per_phase[game]; });
  player.title_pass = kClickOnTitlePass;
  player.games = kCountedGame;
  // From the counted game's title click to its return to the title.
  player.on_title_click = [&] {
    if (player.games_done == kCountedGame - 1) heap::counting = true;
  };
  player.on_game_end = [&] {
    if (player.games_done == kCountedGame) heap::counting = false;
  };
  int last_presents = -1, counted_passes = 0;
  bool credits_in_counted_game = false;
  bool decoded = false;
  h.OnPump([&](int presents) {
    headless::ClearLog();  // the harness's log, emptied in place
    // The sounds decode on a thread of their own while the intro runs; on a
    // busy machine that thread could still be at it in the counted game.
    // Counting the handles waits for every sound.
    if (!decoded) {
      headless::CountHandles();
      decoded = true;
    }
    const bool new_pass = presents != last_presents;
    last_presents = presents;
    const bool counted_game = player.games_done == kCountedGame - 1;
    if (counted_game && player.in_game && new_pass) ++counted_passes;
    if (counted_game && State.Scene == kSceneCredits) credits_in_counted_game = true;
    player.Pump(presents);
  });
  EXPECT_EQ(h.Run(), 0);
  heap::counting = false;
  ASSERT_EQ(player.games_done, kCountedGame);
  EXPECT_TRUE(credits_in_counted_game);  // the counted game went all the way
  EXPECT_GT(counted_passes, 5000);
  EXPECT_EQ(heap::allocations.load(), 0) << "allocations in " << counted_passes << " passes";

  // The counter itself sees an allocation.
  const long before = heap::allocations.load();
  heap::counting = true;
  void* volatile probe = std::malloc(64);
  heap::counting = false;
  std::free(probe);
  EXPECT_EQ(heap::allocations.load(), before + 1);
}

}  // namespace
