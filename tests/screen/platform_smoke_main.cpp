// A tiny program on the real platform for the test under a virtual X server:
// black frames until Esc, then a line with the measured pass lengths.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform.h"

int main() {
  if (StartPlatform() != 0) return -1;
  SetWindowCaption("Korvessa remake");
  using Clock = std::chrono::steady_clock;
  int passes = 0;
  int64_t shortest = INT64_MAX;
  int64_t longest = 0;
  Clock::time_point first{};
  Clock::time_point last{};
  while (PumpMessages() == 0 && IsKeyDown(kKeyEscape) == 0) {
    ClearDrawTarget();
    PresentFrame();
    const Clock::time_point now = Clock::now();
    if (passes > 0) {
      const int64_t us =
          std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
      shortest = std::min(shortest, us);
      longest = std::max(longest, us);
    } else {
      first = now;
    }
    last = now;
    ++passes;
  }
  ShutdownPlatform();
  if (passes > 1) {
    const double mean =
        std::chrono::duration<double, std::micro>(last - first).count() / (passes - 1);
    std::printf("passes %d mean_us %.0f min_us %lld max_us %lld\n", passes, mean,
                static_cast<long long>(shortest), static_cast<long long>(longest));
  }
  return 0;
}
