// Two hundred games in a row in one run of the program, in virtual time: a
// scripted player wins some to the credits, loses some, and cuts most short
// with the reset chord at a pass chosen at random; after the last game the
// state and the handles the platform holds are as after the first win and
// the first loss, and the heap as after the first twenty games.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "heap_count.h"
#include "platform.h"
#include "scripted_player.h"

namespace {

constexpr int kGames = 200;
constexpr int kReferenceGames = 2;  // a win and a loss
// The heap is compared from here on: by then every kind of game has been
// played a few times, so every cache has seen its largest use.
constexpr int kHeapReferenceGames = 20;
constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kClickOnTitlePass = 3;  // the title's passes before the next game starts
constexpr int kPresentLimit = 50'000'000;
// Of this many games, one is played to a win and one to a loss; the others
// end by the reset chord.
constexpr unsigned kWholeGameOdds = 24;

using headless::CountHandles;
using headless::Handles;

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
  long long heap_bytes = 0;
};

Snapshot Take() { return {Comparable(State), CountHandles(), heap::LiveBytes()}; }

// How a game goes. Whole games reach both ends of the game (the credits, the
// lost round's return to the title); the reset chord, held at a random pass,
// leaves from every step of every scene, so whatever a game leaks shows in
// dozens of games while the run stays short.
struct Plan {
  int presses_per_phase = 0;
  int reset_after = -1;  // passes after the title click; -1 plays to the end
};

std::vector<Plan> PlanGames() {
  std::mt19937 pick(7);
  std::vector<Plan> plans(kGames);
  plans[0].presses_per_phase = kAsFastAsPossible;  // the reference win...
  plans[1].presses_per_phase = 0;                  // ...and loss
  constexpr int kPresses[] = {kAsFastAsPossible, 0, 45};
  for (int g = kReferenceGames; g < kGames; ++g) {
    const unsigned kind = pick() % kWholeGameOdds;
    if (kind < 2) {
      plans[g].presses_per_phase = kPresses[kind];
    } else {
      plans[g].presses_per_phase = kPresses[pick() % 3];
      // As many resets in each doubling of the game's passes, from the
      // first battle steps to well into the later rounds.
      plans[g].reset_after = 1 + static_cast<int>(pick() % (64u << (pick() % 8)));
    }
  }
  return plans;
}

TEST(Soak, TwoHundredGamesLeaveStateHandlesAndHeapAsTheFirstGames) {
  GameHarness h;
  h.SeedRand(2024);
  h.QuitAt(kPresentLimit);

  // The first two, a win through the hidden round to the credits and a loss,
  // use every text once, so the glyph cache is filled by the end of the
  // second: that is the reference for the state and the handles.
  const std::vector<Plan> plans = PlanGames();
  int planned_wins = 0, planned_losses = 0, planned_resets = 0;
  for (const Plan& p : plans) {
    if (p.reset_after >= 0) {
      ++planned_resets;
    } else if (p.presses_per_phase == kAsFastAsPossible) {
      ++planned_wins;
    } else if (p.presses_per_phase == 0) {
      ++planned_losses;
    }
  }
  ASSERT_GE(planned_wins, 5);
  ASSERT_GE(planned_losses, 5);
  ASSERT_GT(planned_resets, kGames / 2);

  ScriptedPlayer player([&](int game, int, int) { return plans[game].presses_per_phase; });
  player.title_pass = kClickOnTitlePass;
  player.games = kGames;
  Snapshot first, last;
  long long warm_heap_bytes = -1;
  int clicked_at = 0;
  player.on_title_click = [&] { clicked_at = headless::PresentCount(); };
  player.on_game_end = [&] {
    if (player.games_done == kReferenceGames) first = Take();
    if (player.games_done == kHeapReferenceGames) warm_heap_bytes = Take().heap_bytes;
    if (player.games_done == kGames) last = Take();
  };
  int credits_seen = 0, resets_done = 0;
  bool in_credits = false, chord_held = false;
  bool decoded = false;
  h.OnPump([&](int presents) {
    headless::ClearLog();  // keeps the log's storage, so it stops growing
    // The sounds decode on a thread of their own while the intro runs. Their
    // frees, landing in the allocator's caches at whatever moment that thread
    // reaches them, would move the heap's figures between the reference games
    // and the last; counting the handles waits for every sound first.
    if (!decoded) {
      headless::CountHandles();
      decoded = true;
    }
    if (State.Scene == kSceneCredits && !in_credits) ++credits_seen;
    in_credits = State.Scene == kSceneCredits;
    player.Pump(presents);
    // The chord is held from the chosen pass until the title is back.
    const int reset_after = player.games_done < kGames ? plans[player.games_done].reset_after : -1;
    const bool chord = player.in_game && State.Scene != kSceneTitle && reset_after >= 0 &&
                       presents - clicked_at >= reset_after;
    if (chord && !chord_held) ++resets_done;
    chord_held = chord;
    headless::SetKey(kKeyLeftShift, chord);
    headless::SetKey(kKeyR, chord);
  });

  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(player.games_done, kGames);
  EXPECT_GE(credits_seen, planned_wins);  // the planned wins reach the credits
  EXPECT_GT(resets_done, kGames / 3);     // most resets come before the game's end
  EXPECT_EQ(last.handles, first.handles);
  EXPECT_EQ(first.handles, (Handles{6 + 7 + 3 + 1, 11 + 42, 8}));
  EXPECT_TRUE(last.state == first.state);
  EXPECT_EQ(last.state.Scene, kSceneTitle);
  EXPECT_EQ(last.heap_bytes, warm_heap_bytes);
}

}  // namespace
