// The SDL device's present grid in simulated time: a driver that waits for a
// vertical blank (at the assumed rate or not quite) or does not wait at all,
// passes of some work, and wake-ups made late by a busy machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "frame_pacer.h"

namespace {

struct Case {
  const char* name;
  uint64_t period;      // what the pacer assumes
  bool flag;            // the renderer claims to wait for the vertical blank
  uint64_t vblank;      // the driver's real refresh period; 0: it never waits
  uint64_t work;        // each pass's own time
  int late_every;       // every n-th wake-up comes `late` after its time (0: none)
  uint64_t late;
  uint64_t stall_at;    // one pass at this index takes a whole second (0: none)
  // Expected over the frames after the first 20: the mean interval between
  // presents, and the longest one (no doubled periods where a driver waits).
  double mean_min, mean_max;
  uint64_t longest_max;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Outcome {
  double mean = 0;
  uint64_t longest = 0;
  uint64_t shortest_after_stall = UINT64_MAX;
};

Outcome Simulate(const Case& c, int frames) {
  plat::FramePacer pacer;
  pacer.Reset(c.period, c.flag);
  uint64_t t = 1000000;  // the clock counts from system start
  uint64_t previous = 0, first_measured = 0;
  Outcome run;
  for (int i = 0; i < frames; ++i) {
    t += c.work;
    if (c.stall_at != 0 && static_cast<uint64_t>(i) == c.stall_at) t += 1000000;
    // The present: the driver's own wait for its next vertical blank.
    t += 300;
    if (c.vblank != 0) t = (t / c.vblank + 1) * c.vblank;
    if (previous != 0 && i > 20) {
      run.longest = std::max(run.longest, t - previous);
      if (c.stall_at != 0 && static_cast<uint64_t>(i) > c.stall_at + 1) {
        run.shortest_after_stall = std::min(run.shortest_after_stall, t - previous);
      }
    }
    if (i == 20) first_measured = t;
    previous = t;
    const uint64_t wake = pacer.AfterPresent(t);
    if (wake != 0) {
      EXPECT_GT(wake, t);
      t = wake;
      if (c.late_every != 0 && i % c.late_every == 0) t += c.late;
    }
  }
  run.mean = static_cast<double>(previous - first_measured) / (frames - 1 - 20);
  return run;
}

constexpr uint64_t k60 = 16666;  // 1000000 / 60, as the device computes it

const Case kCases[] = {
    {"no wait, steady", k60, false, 0, 2000, 0, 0, 0, k60 - 1, k60 + 1, k60 + 1},
    // Each late wake-up is made up by the next pass: the mean stays put.
    {"no wait, busy machine", k60, false, 0, 2000, 3, 9000, 0, k60 - 20, k60 + 20, k60 + 9001},
    {"no wait, heavy passes", k60, false, 0, 15000, 2, 4000, 0, k60 - 20, k60 + 20, k60 + 4001},
    // A renderer that claims to wait but returns at once is paced all the same.
    {"claims a wait it does not make", k60, true, 0, 2000, 0, 0, 0, k60 - 1, k60 + 1, k60 + 1},
    // A driver that waits on a clock of its own, a little ahead of the refresh.
    {"waits, but on a faster clock", k60, true, 16166, 2000, 0, 0, 0, k60 - 40, k60 + 20,
     2 * 16166},
    // Where the driver waits, ours never doubles its period.
    {"vertical blank at the rate", k60, true, 16667, 2000, 0, 0, 0, 16666, 16668, 16668},
    {"vertical blank a little slower", k60, true, 16683, 2000, 0, 0, 0, 16682, 16684, 16684},
    {"vertical blank faster than said", 1000000 / 59, true, 16667, 2000, 0, 0, 0, 16666, 16668,
     16668},
    {"vertical blank, heavy passes", k60, true, 16667, 14000, 0, 0, 0, 16666, 16668, 16668},
};

class FramePacerTest : public ::testing::TestWithParam<Case> {};

TEST_P(FramePacerTest, KeepsTheRefreshOnAverage) {
  const Case& c = GetParam();
  const Outcome run = Simulate(c, 1200);
  EXPECT_GE(run.mean, c.mean_min) << c.name;
  EXPECT_LE(run.mean, c.mean_max) << c.name;
  EXPECT_LE(run.longest, c.longest_max) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Drivers, FramePacerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// A second without presents (a blocking wait, the window away) is not raced
// back: the passes after it keep whole periods.
TEST(FramePacer, StartsAfreshAfterALongGap) {
  const Case c{"stall", k60, false, 0, 2000, 0, 0, 200, 0, 1e9, UINT64_MAX};
  const Outcome run = Simulate(c, 400);
  EXPECT_GE(run.shortest_after_stall, k60 - 1);
}

}  // namespace
