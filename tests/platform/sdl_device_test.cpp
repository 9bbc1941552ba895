// The SDL back end with SDL's own stand-in drivers: the program's device,
// linked here in place of the headless one.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "device.h"
#include "game.h"
#include "platform.h"

namespace {

// The SDL back end with SDL's own stand-in drivers: it opens, presents and
// closes again and again, and an audio driver that does not exist means no
// audio.
TEST(SdlDevice, RunsOnTheDummyDriversAndAnswersFalseWithoutAudio) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (int run = 0; run < 3; ++run) {
    // The platform's own sound start-up finds no audio, so the device's is free.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    ASSERT_EQ(StartPlatform(), 0);
    SetWindowCaption("Korvessa remake");
    EXPECT_EQ(PumpMessages(), 0);
    PresentFrame();
    PresentFrame();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    plat::AudioSpec spec;
    EXPECT_FALSE(plat::ActiveDevice().OpenAudio([](void*, int16_t*, int) {}, nullptr, spec));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(plat::ActiveDevice().OpenAudio([](void*, int16_t*, int) {}, nullptr, spec));
    EXPECT_GT(spec.rate, 0);
    EXPECT_EQ(ShutdownPlatform(), 0);
  }
}

class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DISPLAY", ":korvessa-device-test", 1);
    ASSERT_EQ(StartPlatform(), 0);
  }
  void TearDown() override { ShutdownPlatform(); }
};

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The millisecond clock counts from system start, so the generator seeded
// from it at start-up differs from one launch to the next.
TEST_F(SdlDeviceTest, MillisecondClockCountsFromSystemStart) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint32_t system_ms = static_cast<uint32_t>(
      static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000);
  EXPECT_LT(ReadMillisecondClock(0) - system_ms, 50u);
  EXPECT_LT(GetTickCount() - system_ms, 50u);
}

struct AwayCase {
  const char* name;
  Uint8 away, back;
};

class SwitchedAway : public SdlDeviceTest, public ::testing::WithParamInterface<AwayCase> {};

// Switched away in the middle of a transition, which pumps no messages: its
// clear or present holds until the window is back, and the transition's 51
// frames of at least 15 ms each come on top of the time away.
TEST_P(SwitchedAway, DuringATransitionItHolds) {
  constexpr auto kAway = std::chrono::milliseconds(1500);
  const AwayCase c = GetParam();
  const auto start = std::chrono::steady_clock::now();
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PushWindowEvent(c.away);
    std::this_thread::sleep_for(kAway);
    PushWindowEvent(c.back);
  });
  AssembleTiles(-1);  // an invalid image: black frames with the same pacing
  const auto took = std::chrono::steady_clock::now() - start;
  user.join();
  EXPECT_GE(took, kAway + std::chrono::milliseconds(51 * 15 - 200));
  EXPECT_TRUE(plat::ActiveDevice().Active());
  EXPECT_EQ(PumpMessages(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SwitchedAway,
    ::testing::Values(AwayCase{"Focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                      AwayCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
    [](const auto& info) { return std::string(info.param.name); });

// A close while the window is away ends the hold at the clear; the quit
// itself reaches the game at its next pump, as every quit does.
TEST_F(SdlDeviceTest, CloseWhileAwayEndsTheHold) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(PumpMessages(), -1);
}

}  // namespace
