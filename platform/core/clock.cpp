// The millisecond clocks, the fixed wait and the platform's own random
// generator (kept apart from the C runtime's, which the game seeds itself).
#include <random>

#include "device.h"
#include "platform.h"
#include "session.h"

namespace plat {

static std::mt19937 generator;

void SeedRandom(uint32_t seed) { generator.seed(seed); }

}  // namespace plat

uint32_t ReadMillisecondClock(int) {
  return static_cast<uint32_t>(plat::ActiveDevice().Micros() / 1000);
}

uint32_t GetTickCount() {
  return static_cast<uint32_t>(plat::ActiveDevice().Micros() / 1000);
}

int WaitMilliseconds(int ms) {
  plat::ActiveDevice().Record(plat::Trace::kWait, "", ms);
  const uint32_t length = ms > 0 ? static_cast<uint32_t>(ms) : 0;
  const uint32_t start = ReadMillisecondClock(0);
  for (;;) {
    if (PumpMessages() != 0) return -1;
    if (ReadMillisecondClock(0) - start >= length) return 0;
    plat::ActiveDevice().SleepMs(1);
  }
}

int RandomUpTo(int max) {
  if (max <= 0) return 0;
  // Scales 32 random bits onto 0..max without the bias of a modulo.
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  return static_cast<int>((static_cast<uint64_t>(plat::generator()) * range) >> 32);
}
