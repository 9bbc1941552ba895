// The SDL back end with SDL's own stand-in drivers: the program's device,
// linked here in place of the headless one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device.h"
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

}  // namespace
