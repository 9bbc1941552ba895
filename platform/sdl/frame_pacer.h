// The SDL device's pacing of presents to the refresh rate, kept apart from
// SDL so its arithmetic can be tested in simulated time. Like a vertical
// blank it keeps a fixed grid: each present is due one period after the one
// before it, so a late pass is made up by the next and lateness never adds up.
#pragma once

#include <cstdint>

namespace plat {

class FramePacer {
 public:
  // `driver_waits`: the renderer says its presents wait for the vertical
  // blank. That is believed until presents come back too fast for it, or
  // keep a faster rate than the period on average.
  void Reset(uint64_t period_us, bool driver_waits);

  // Called right after the driver's present returned, at `now` (monotonic
  // microseconds). Answers the time to sleep until, or 0 for no sleep.
  uint64_t AfterPresent(uint64_t now);

  bool DriverWaits() const { return driver_waits_; }
  uint64_t Period() const { return period_; }

 private:
  uint64_t period_ = 16666;
  bool driver_waits_ = false;
  uint64_t deadline_ = 0;     // when the last present was due; 0 before the first
  uint64_t last_return_ = 0;  // when the driver last gave control back
  int fast_votes_ = 0;
  uint64_t measure_start_ = 0;  // the present that began the current measure
  int measured_ = 0;            // presents since then
};

}  // namespace plat
