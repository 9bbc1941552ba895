// The present grid: see frame_pacer.h.
#include "frame_pacer.h"

namespace plat {

namespace {

// Presents coming back within three quarters of a period cannot have waited
// for a vertical blank; this many more of them than slower ones, and the
// pacer does the waiting itself.
constexpr int kFastVotesToStopTrusting = 6;
// A driver that waits, but on a clock of its own (a virtual X server), can
// still run ahead of the refresh: measured over this many presents, its mean
// interval must reach 98 % of the period, or the pacer waits itself.
constexpr int kPresentsPerMeasure = 60;
constexpr uint64_t kSlowestPercent = 98;

}  // namespace

void FramePacer::Reset(uint64_t period_us, bool driver_waits) {
  period_ = period_us > 0 ? period_us : 1;
  driver_waits_ = driver_waits;
  deadline_ = 0;
  last_return_ = 0;
  fast_votes_ = 0;
  measure_start_ = 0;
  measured_ = 0;
}

uint64_t FramePacer::AfterPresent(uint64_t now) {
  if (driver_waits_ && last_return_ != 0) {
    if ((now - last_return_) * 4 < period_ * 3) {
      if (++fast_votes_ >= kFastVotesToStopTrusting) driver_waits_ = false;
    } else if (fast_votes_ > 0) {
      --fast_votes_;
    }
    if (++measured_ == kPresentsPerMeasure) {
      if ((now - measure_start_) * 100 < period_ * kPresentsPerMeasure * kSlowestPercent) {
        driver_waits_ = false;
      }
      measured_ = 0;
    }
  }
  if (measured_ == 0) measure_start_ = now;
  last_return_ = now;
  // The driver's own wait keeps the grid; one of ours on top would double it.
  if (driver_waits_ || deadline_ == 0) {
    deadline_ = now;
    return 0;
  }
  deadline_ += period_;
  // More than a period behind (a long blocking wait, the window away): the
  // grid starts afresh rather than racing to catch up.
  if (now > deadline_ + period_) {
    deadline_ = now;
    return 0;
  }
  return now < deadline_ ? deadline_ : 0;
}

}  // namespace plat
