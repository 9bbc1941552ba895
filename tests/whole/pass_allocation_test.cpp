// No pass allocates: every asset, font, glyph and buffer is made at start-up
// or cached on its first use. A whole game is played twice to fill the
// caches (a win through the hidden round and the credits, then a loss), and
// a third whole game must then allocate nothing at all, counted by a
// replaced malloc (under the sanitizers, by their allocation hook).
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "scripted_player.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers own malloc and operator new; they report each allocation to
// a hook instead (declared here: g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_malloc)(const volatile void*, std::size_t), void (*on_free)(const volatile void*));

namespace {
void OnAllocation(const volatile void*, std::size_t) { Count(); }
void OnRelease(const volatile void*) {}
void InstallCounter() { __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease); }
}  // namespace
#else
// glibc lets a program replace its malloc; these count and hand on to it.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  Count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  Count();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  Count();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  Count();
  void* p = __libc_memalign(alignment, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {
void InstallCounter() {}
}  // namespace
#endif

namespace {

constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kCountedGame = 3;  // the first two fill the caches
constexpr int kClickOnTitlePass = 3;

TEST(PassAllocation, AWholeGameAfterTheCachesAreFilledAllocatesNothing) {
  InstallCounter();
  GameHarness h;
  h.SeedRand(11);
  h.QuitAt(2'000'000);
  const int presses_per_phase[kCountedGame] = {kAsFastAsPossible, 0, kAsFastAsPossible};
  ScriptedPlayer player([&](int game, int, int) { return presses_per_phase[game]; });
  player.title_pass = kClickOnTitlePass;
  player.games = kCountedGame;
  // From the counted game's title click to its return to the title.
  player.on_title_click = [&] {
    if (player.games_done == kCountedGame - 1) counting = true;
  };
  player.on_game_end = [&] {
    if (player.games_done == kCountedGame) counting = false;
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
  counting = false;
  ASSERT_EQ(player.games_done, kCountedGame);
  EXPECT_TRUE(credits_in_counted_game);  // the counted game went all the way
  EXPECT_GT(counted_passes, 5000);
  EXPECT_EQ(allocations.load(), 0) << "allocations in " << counted_passes << " passes";

  // The counter itself sees an allocation.
  const long before = allocations.load();
  counting = true;
  void* volatile probe = std::malloc(64);
  counting = false;
  std::free(probe);
  EXPECT_EQ(allocations.load(), before + 1);
}

}  // namespace
