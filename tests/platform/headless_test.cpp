// The headless back end itself: presents paced to the virtual refresh, the log
// and the frames, failing display and audio, audio mixed in virtual time, and
// many platform runs in one process. (The SDL device's own test is
// sdl_device_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "device.h"
#include "headless.h"
#include "platform.h"
#include "surface.h"

namespace {

// Runs the platform on a device with a virtual clock, so that presents, sleeps and audio can be
// checked to the microsecond without real waiting. The back end is installed before StartPlatform
// and uninstalled after ShutdownPlatform; the fixture keeps that order, and the tests outside it
// do so by hand where they install one. Tests then drive the public calls and read back the log,
// kept frames, clock and mixed samples. Those that try several refresh rates restart the platform
// inside the loop.
class Headless : public ::testing::Test {
 protected:
  void Start(const headless::Options& options = {}) {
    headless::Install(options);
    ASSERT_EQ(StartPlatform(), 0);
  }
  void TearDown() override {
    ShutdownPlatform();
    headless::Uninstall();
  }
};

// Filters the log down to the presents, in the order they were recorded, with virtual times in
// microseconds.
std::vector<uint64_t> PresentTimes() {
  std::vector<uint64_t> out;
  for (const headless::Event& e : headless::Log()) {
    if (e.kind == headless::Event::kPresent) out.push_back(e.micros);
  }
  return out;
}

TEST_F(Headless, PresentsLandOnTheRefreshBoundaries) {
  for (int hz : {60, 120}) {
    SCOPED_TRACE(hz);
    headless::Options options;
    options.refresh_hz = hz;
    Start(options);
    for (int k = 0; k < hz; ++k) PresentFrame();
    // One second of passes, to the microsecond.
    EXPECT_EQ(headless::NowMicros(), 1'000'000u);
    std::vector<uint64_t> t = PresentTimes();
    ASSERT_EQ(t.size(), static_cast<size_t>(hz));
    const uint64_t period = 1'000'000 / static_cast<uint64_t>(hz);
    // A 60 Hz period is 16666.67 microseconds, so rounded boundaries lie 16666 or 16667 apart; the
    // one extra microsecond allows for that and no drift can build up.
    for (size_t k = 1; k < t.size(); ++k) {
      EXPECT_GE(t[k] - t[k - 1], period);
      EXPECT_LE(t[k] - t[k - 1], period + 1);
    }
    TearDown();
  }
  // The loop has already torn down its last run, so the platform is started once more for the
  // fixture's own TearDown.
  Start();
}

TEST_F(Headless, ASpinOnTheTickCountEndsAndKeepsThePassRate) {
  // Passes that present and then spin until 15 ms have passed since their
  // start, as the tile transitions do. Each present still lands on a refresh
  // boundary: at 60 Hz every pass is one period; at 120 Hz the passes take
  // one or two periods, 15 ms on average.
  struct Case {
    int hz;
    uint64_t mean_us;
  } cases[] = {{60, 16'667}, {120, 15'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    headless::Options options;
    options.refresh_hz = c.hz;
    Start(options);
    constexpr int kPasses = 31;
    for (int k = 0; k < kPasses; ++k) {
      const uint32_t t0 = GetTickCount();
      PresentFrame();
      // The empty body can end only because asking for the tick count moves the virtual clock
      // along. The unsigned difference stays right even when the count wraps.
      while (GetTickCount() - t0 < 15) {
      }
    }
    std::vector<uint64_t> t = PresentTimes();
    ASSERT_EQ(t.size(), static_cast<size_t>(kPasses));
    const double period = 1e6 / c.hz;
    for (size_t k = 1; k < t.size(); ++k) {
      const double periods = static_cast<double>(t[k] - t[k - 1]) / period;
      EXPECT_NEAR(periods, std::round(periods), 0.001) << k;
    }
    // 31 presents make 30 intervals. The first and last may each be rounded to a boundary, so one
    // period is allowed over the whole stretch: at 120 Hz that is 8333 / 30 + 1, about 279
    // microseconds on the mean.
    EXPECT_NEAR(static_cast<double>(t.back() - t.front()) / (kPasses - 1),
                static_cast<double>(c.mean_us), period / (kPasses - 1) + 1);
    TearDown();
  }
  Start();
}

TEST_F(Headless, SetRefreshRateChangesThePace) {
  Start();
  PresentFrame();
  headless::SetRefreshRate(120);
  const uint64_t before = headless::NowMicros();
  for (int k = 0; k < 12; ++k) PresentFrame();
  // Twelve periods at 120 Hz are 100000 microseconds. The tolerance is just over one period of
  // 8333, because the rate may change between two boundaries.
  EXPECT_NEAR(static_cast<double>(headless::NowMicros() - before), 100'000.0, 8'400.0);
}

// A test that reads the last frame asks for it; one that did not ask is told
// so at once instead of comparing two empty pictures.
TEST_F(Headless, LastFrameOnlyWhenAskedFor) {
  Start();
  ClearDrawTarget();
  PresentFrame();
  // The call runs in a child process, which must die with this text on its error output; the
  // test's own process carries on.
  EXPECT_DEATH(headless::LastFrame(), "keep_last_frame");
}

TEST_F(Headless, KeptLastFrameIsTheNewestPresent) {
  headless::Options options;
  options.keep_last_frame = true;
  Start(options);
  for (int k = 0; k < 2; ++k) {
    ClearDrawTarget();
    DrawRectangle(k, 0, k + 1, 1, PackColour(255, 255, 0), 1);  // pixel k alone
    PresentFrame();
  }
  const std::vector<uint16_t>& f = headless::LastFrame();
  ASSERT_EQ(f.size(), 640u * 480u);
  // Pixel 0 was painted in the first frame alone, so black here shows that the second frame
  // replaced it.
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], plat::Rgb565(255, 255, 0));
  EXPECT_TRUE(headless::Frames().empty());
}

TEST_F(Headless, FramesHooksAndTheLog) {
  headless::Options options;
  options.keep_frames = true;
  Start(options);
  std::vector<int> pumped;
  std::vector<int> presented;
  headless::OnPump([&](int presents) { pumped.push_back(presents); });
  headless::OnPresent([&](int index, const uint16_t* pixels) {
    presented.push_back(index);
    EXPECT_EQ(pixels[0], plat::Rgb565(255, 255, 0));
  });
  EXPECT_TRUE(headless::LastFrame().empty());
  for (int k = 0; k < 3; ++k) {
    PumpMessages();
    ClearDrawTarget();
    // Each frame's bar is one pixel longer, so pixel k painted and pixel k + 1 black tells frame k
    // from the others.
    DrawRectangle(0, 0, 1 + k, 1, PackColour(255, 255, 0), 1);
    PresentFrame();
  }
  plat::ActiveDevice().Record(plat::Trace::kSoundPlay, "SOUND4", 1);
  plat::ActiveDevice().Record(plat::Trace::kMidiStart, "MUSIC1", 3);
  EXPECT_EQ(pumped, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(presented, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(headless::PresentCount(), 3);
  ASSERT_EQ(headless::Frames().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const std::vector<uint16_t>& f = headless::Frames()[static_cast<size_t>(k)];
    ASSERT_EQ(f.size(), 640u * 480u);
    EXPECT_EQ(f[static_cast<size_t>(k)], plat::Rgb565(255, 255, 0));
    EXPECT_EQ(f[static_cast<size_t>(k) + 1], 0);
  }
  EXPECT_EQ(headless::LastFrame(), headless::Frames().back());
  const std::vector<headless::Event>& log = headless::Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3].kind, headless::Event::kSoundPlay);
  EXPECT_EQ(log[3].name, "SOUND4");
  EXPECT_EQ(log[3].mode, 1);
  EXPECT_EQ(log[4].kind, headless::Event::kMidiStart);
  EXPECT_EQ(log[4].micros, log[2].micros);  // the clock has not moved since
  headless::ClearLog();
  EXPECT_TRUE(headless::Log().empty());
  // The hooks hold references to this test's local vectors, so they must be gone before the
  // vectors are destroyed; the fixture's TearDown runs later than that.
  headless::OnPump(nullptr);
  headless::OnPresent(nullptr);
}

TEST(HeadlessUninstalled, RecordsNothing) {
  plat::ActiveDevice().Record(plat::Trace::kSoundPlay, "SOUND1", 1);
  EXPECT_TRUE(headless::Log().empty());
  EXPECT_EQ(headless::PresentCount(), 0);
}

TEST(HeadlessFailures, NoDisplayMeansStartFailsAndNoAudioMeansOpenFails) {
  headless::Options options;
  options.fail_display = true;
  headless::Install(options);
  EXPECT_EQ(StartPlatform(), -1);
  // Shutting down after a failed start must succeed as well.
  EXPECT_EQ(ShutdownPlatform(), 0);
  headless::Uninstall();

  options = {};
  options.fail_audio = true;
  headless::Install(options);
  ASSERT_EQ(StartPlatform(), 0);
  plat::AudioSpec spec;
  EXPECT_FALSE(plat::ActiveDevice().OpenAudio([](void*, int16_t*, int) {}, nullptr, spec));
  ShutdownPlatform();
  headless::Uninstall();
}

struct Mixer {
  uint64_t frames = 0;
  int calls = 0;
  int largest = 0;
  // Writes the running frame number to the left channel and -1 to the right, so a lost, repeated
  // or swapped sample shows. The number is cut to 16 bits and wraps after 65536 frames; the check
  // below makes the same cut.
  static void Fill(void* user, int16_t* out, int frames) {
    Mixer* m = static_cast<Mixer*>(user);
    for (int k = 0; k < frames; ++k) {
      out[2 * k] = static_cast<int16_t>(m->frames + static_cast<uint64_t>(k));
      out[2 * k + 1] = -1;
    }
    m->frames += static_cast<uint64_t>(frames);
    ++m->calls;
    m->largest = std::max(m->largest, frames);
  }
};

TEST_F(Headless, AudioIsMixedInVirtualTime) {
  headless::Options options;
  options.keep_audio = true;
  Start(options);
  Mixer mixer;
  plat::AudioSpec spec;
  ASSERT_TRUE(plat::ActiveDevice().OpenAudio(Mixer::Fill, &mixer, spec));
  EXPECT_EQ(spec.rate, 44100);
  EXPECT_EQ(spec.channels, 2);
  for (int k = 0; k < 60; ++k) PresentFrame();  // one second
  EXPECT_NEAR(static_cast<double>(mixer.frames), 44100.0, 1.0);
  EXPECT_LE(mixer.largest, 1024);
  WaitMilliseconds(500);
  EXPECT_NEAR(static_cast<double>(mixer.frames), 1.5 * 44100, 50.0);
  // Nothing is mixed while the game holds the lock; it catches up after.
  const uint64_t held = mixer.frames;
  plat::ActiveDevice().LockAudio();
  plat::ActiveDevice().SleepMs(100);
  EXPECT_EQ(mixer.frames, held);
  plat::ActiveDevice().UnlockAudio();
  plat::ActiveDevice().SleepMs(1);
  EXPECT_EQ(mixer.frames, headless::MixedFrames());
  // The 100 ms under the lock are made up along with the 1 ms slept after it: 0.101 * 44100 is
  // about 4454 frames.
  EXPECT_NEAR(static_cast<double>(mixer.frames - held), 0.101 * 44100, 50.0);
  // Every mixed sample is kept, in order.
  const std::vector<int16_t>& mixed = headless::MixedAudio();
  ASSERT_EQ(mixed.size(), 2 * mixer.frames);
  for (size_t k = 0; k < mixer.frames; k += 997) {
    ASSERT_EQ(mixed[2 * k], static_cast<int16_t>(k));
    ASSERT_EQ(mixed[2 * k + 1], -1);
  }
  plat::ActiveDevice().CloseAudio();
  const uint64_t closed = mixer.frames;
  headless::AdvanceMillis(1000);
  EXPECT_EQ(mixer.frames, closed);
}

TEST(HeadlessRuns, StartAndShutdownManyTimesInOneProcess) {
  for (int run = 0; run < 25; ++run) {
    SCOPED_TRACE(run);
    headless::Install();
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    const int image = CreateBlankImage(640, 480);
    ASSERT_NE(image, -1);
    SetDrawTarget(image);
    DrawRectangle(0, 0, 10, 10, PackColour(255, 255, 255), 1);
    SetDrawTarget(kBackBuffer);
    DrawImage(0, 0, image, 0);
    PresentFrame();
    EXPECT_EQ(headless::PresentCount(), 1);
    // Every other run ends with a quit request, and the next run's first PumpMessages must return
    // 0 again, so a request may not outlive its run.
    if (run % 2 == 1) headless::RequestQuit();
    EXPECT_EQ(PumpMessages(), run % 2 == 1 ? -1 : 0);
    EXPECT_EQ(ShutdownPlatform(), 0);
    EXPECT_EQ(plat::FindImage(image), nullptr);
    headless::Uninstall();
  }
}

}  // namespace
