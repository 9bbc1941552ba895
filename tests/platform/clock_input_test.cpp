// The clocks and their 2^32 wrap, the fixed wait, the platform's generator and
// the keyboard and mouse state, in the headless back end.
#include <gtest/gtest.h>

#include <set>

#include "headless.h"
#include "key_map.h"
#include "platform.h"
#include "session.h"

namespace {

// Each test calls Start itself, because the options and the clock offset differ between tests.
// TearDown undoes the two steps in reverse, the platform first and then the back end it runs on.
class Headless : public ::testing::Test {
 protected:
  void Start(const headless::Options& options = {}, uint32_t clock_offset = 0) {
    headless::Install(options);
    // The offset must be in place before StartPlatform, which seeds the generator from the clock.
    headless::SetClockOffset(clock_offset);
    ASSERT_EQ(StartPlatform(), 0);
  }
  void TearDown() override {
    ShutdownPlatform();
    headless::Uninstall();
  }
};

// The clock starts 51 ms short of 2^32, so a wait of 100 ms crosses the wrap and ends near 49.
// Unsigned subtraction still gives the true length: 49 - (2^32 - 51) is 100 modulo 2^32.
TEST_F(Headless, MillisecondClockAndTickCountWrapAt2To32) {
  Start({}, 0xFFFFFFFFu - 50);
  const uint32_t before = ReadMillisecondClock(0);
  // Start-up must not have used up those 51 ms, or the wait would begin after the wrap and prove
  // nothing.
  EXPECT_GE(before, 0xFFFFFFFFu - 50);
  EXPECT_EQ(WaitMilliseconds(100), 0);
  const uint32_t after = ReadMillisecondClock(0);
  const uint32_t tick = GetTickCount();
  EXPECT_LT(after, 100u);  // wrapped
  EXPECT_GE(after - before, 100u);
  EXPECT_LT(after - before, 110u);
  // The tick count is read second, so it may be a millisecond ahead but never behind.
  EXPECT_GE(tick, after);
  EXPECT_LT(tick - after, 2u);
  EXPECT_EQ(headless::NowMillis(), tick);
}

TEST_F(Headless, WaitLastsItsLengthAndIsLogged) {
  Start();
  const uint64_t start = headless::NowMicros();
  EXPECT_EQ(WaitMilliseconds(1500), 0);
  const uint64_t took = headless::NowMicros() - start;
  // A wait begun at 10.9 ms reads 10 and ends once the clock reads 1510, after only 1499.1 ms.
  EXPECT_GE(took, 1'499'000u);  // the clock is read in whole milliseconds
  EXPECT_LT(took, 1'502'000u);
  // The wait is the sole entry, so start-up logs nothing, and `mode` carries its length.
  ASSERT_EQ(headless::Log().size(), 1u);
  EXPECT_EQ(headless::Log()[0].kind, headless::Event::kWait);
  EXPECT_EQ(headless::Log()[0].mode, 1500);
}

TEST_F(Headless, WaitEndsEarlyOnQuitAndTheQuitLatches) {
  Start();
  const uint32_t start = headless::NowMillis();
  int pumps = 0;
  // The quit has to come from inside the pump, the one place where test code runs while the wait
  // blocks.
  headless::OnPump([&](int) {
    ++pumps;
    if (headless::NowMillis() - start >= 200) headless::RequestQuit();
  });
  EXPECT_EQ(WaitMilliseconds(5000), -1);
  const uint32_t took = headless::NowMillis() - start;
  EXPECT_GE(took, 200u);
  EXPECT_LT(took, 205u);
  EXPECT_GT(pumps, 150);  // messages processed about every millisecond
  // Asked twice, to show that reading the quit does not use it up.
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
  // A quit already requested ends a wait at once.
  const uint32_t again = headless::NowMillis();
  EXPECT_EQ(WaitMilliseconds(1000), -1);
  EXPECT_LT(headless::NowMillis() - again, 2u);
  // The callback refers to locals of this test, so it is removed before they go out of scope and
  // TearDown runs.
  headless::OnPump(nullptr);
}

// Switched away, the game stands still in the pump, the clear and the present
// until it is back, processing messages; the clock runs on meanwhile.
TEST_F(Headless, SwitchedAwayThePumpTheClearAndThePresentHold) {
  const struct {
    const char* label;
    int (*call)();
  } cases[] = {
      {"PumpMessages", PumpMessages},
      {"ClearDrawTarget", ClearDrawTarget},
      {"PresentFrame", PresentFrame},
  };
  // Each call gets a fresh start, so that the present count begins at 0 and no key or quit carries
  // over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    const uint32_t start = ReadMillisecondClock(0);
    bool shown_while_away = false;
    headless::OnPump([&](int presents) {
      // Matters for PresentFrame: its own present may be counted only after the return.
      if (presents > 0) shown_while_away = true;
      if (headless::NowMillis() - start >= 3000) {
        headless::SetKey(kKeyEscape, true);  // pressed on the way back
        headless::SetActive(true);
      }
    });
    headless::SetActive(false);
    EXPECT_EQ(c.call(), 0);
    const uint32_t away = ReadMillisecondClock(0) - start;
    EXPECT_GE(away, 3000u);
    // The margin leaves room for the present to wait for a refresh once the game is back.
    EXPECT_LT(away, 3020u);
    EXPECT_FALSE(shown_while_away);
    // No pump follows the call here, so the hold itself must have taken in the key before it
    // returned.
    EXPECT_EQ(IsKeyDown(kKeyEscape), 1);
    headless::OnPump(nullptr);
    ShutdownPlatform();
    headless::Uninstall();
  }
}

// A quit while switched away ends the hold, and nothing holds after it.
TEST_F(Headless, AQuitWhileSwitchedAwayEndsTheHold) {
  Start();
  const uint32_t start = headless::NowMillis();
  headless::OnPump([&](int) {
    if (headless::NowMillis() - start >= 500) headless::RequestQuit();
  });
  headless::SetActive(false);
  // The clear returns 0 even though a quit ended its hold; it is the next pump that reports -1.
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_GE(headless::NowMillis() - start, 500u);
  EXPECT_LT(headless::NowMillis() - start, 505u);
  EXPECT_EQ(PumpMessages(), -1);
  const uint32_t after = headless::NowMillis();
  // The game is still switched away here, so only the latched quit keeps these calls from holding.
  EXPECT_EQ(WaitMilliseconds(1000), -1);
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_LT(headless::NowMillis() - after, 20u);  // one refresh at most
  // The present still shows its frame after a quit.
  EXPECT_EQ(headless::PresentCount(), 1);
  headless::OnPump(nullptr);
}

TEST_F(Headless, KeysAndMouseAreAsOfTheLastPump) {
  Start();
  headless::SetKey(kKeyRightShift, true);
  headless::SetMouse(5);
  EXPECT_EQ(IsKeyDown(kKeyRightShift), 0);  // not pumped yet
  EXPECT_EQ(ReadMouseButtons(), 0);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(IsKeyDown(kKeyRightShift), 1);
  EXPECT_EQ(IsKeyDown(kKeyLeftShift), 0);
  EXPECT_EQ(ReadMouseButtons(), 5);
  headless::SetKey(kKeyRightShift, false);
  headless::SetMouse(0);
  // A release, like a press, is not seen until the next pump.
  EXPECT_EQ(IsKeyDown(kKeyRightShift), 1);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeyRightShift), 0);
  EXPECT_EQ(ReadMouseButtons(), 0);
  // Codes just outside 0 to 255 read as up.
  EXPECT_EQ(IsKeyDown(-1), 0);
  EXPECT_EQ(IsKeyDown(256), 0);
}

TEST_F(Headless, TheGeneratorIsSeededFromTheClockAtStartUp) {
  // Runs a whole start-up and shutdown per call, since the seed is taken only in StartPlatform.
  // With eight draws from 321 values each, two different seeds will hardly agree by chance.
  auto first_draws = [](uint32_t offset) {
    headless::Install();
    headless::SetClockOffset(offset);
    EXPECT_EQ(StartPlatform(), 0);
    std::vector<int> v;
    for (int k = 0; k < 8; ++k) v.push_back(RandomUpTo(320));
    ShutdownPlatform();
    headless::Uninstall();
    return v;
  };
  EXPECT_EQ(first_draws(1000), first_draws(1000));
  EXPECT_NE(first_draws(1000), first_draws(5000));
  Start();  // for TearDown
}

TEST(RandomUpTo, ExactValuesAfterAKnownSeedAndTheFullRange) {
  // MT19937 seeded with 12345, scaled by (x * 321) >> 32.
  plat::SeedRandom(12345);
  std::vector<int> got;
  for (int k = 0; k < 6; ++k) got.push_back(RandomUpTo(320));
  // The first output, 3992670690, is about 0.9296 of 2^32; times 321 that is 298.4, cut to 298.
  EXPECT_EQ(got, (std::vector<int>{298, 285, 101, 41, 59, 12}));
  // Independent of the C runtime's generator.
  crt::srand(7);
  const int crt_first = crt::rand();
  crt::srand(7);
  // If the two generators shared state, this draw would move crt::rand on to its second value.
  RandomUpTo(320);
  EXPECT_EQ(crt::rand(), crt_first);
  std::set<int> seen;
  for (int k = 0; k < 20000; ++k) {
    int v = RandomUpTo(320);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 320);
    seen.insert(v);
  }
  // Both ends are included, 0 and 320, and 20000 draws give each value about 62 chances to appear.
  EXPECT_EQ(seen.size(), 321u);
  // A limit of zero or less gives 0.
  EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-5), 0);
}

// Keypad digits must get codes of their own, apart from the top row's, as the title's chords take
// only the latter. Scancodes without a counterpart, negative or far too large, give 0.
TEST(KeyMap, SdlScancodesGiveDirectInputScanCodes) {
  // SDL scancodes are the USB usage codes.
  const struct {
    int sdl, scan;
  } cases[] = {
      {41, kKeyEscape}, {30, kKey1}, {31, kKey2}, {32, kKey3}, {33, kKey4}, {34, kKey5},
      {35, kKey6}, {21, kKeyR}, {24, kKeyU}, {225, kKeyLeftShift}, {229, kKeyRightShift},
      {89, kKeyPad1}, {90, kKeyPad2}, {91, kKeyPad3}, {92, kKeyPad4}, {93, kKeyPad5},
      {94, kKeyPad6}, {95, kKeyPad7}, {96, kKeyPad8}, {97, kKeyPad9}, {98, kKeyPad0},
      {0, 0}, {-1, 0}, {100000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::DirectInputScanCode(c.sdl), c.scan) << c.sdl;
}

}  // namespace
