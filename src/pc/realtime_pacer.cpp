#include "pc/realtime_pacer.h"

#include <chrono>

namespace kelpo {

int64_t RealtimePacer::SteadyWallUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RealtimePacer::RealtimePacer(WallClock wall_clock) : wall_clock_(wall_clock) {}

int64_t RealtimePacer::Check(int64_t program_us) {
  calls_since_check_ = 0;
  next_check_us_ = program_us + kCheckIntervalUs;
  const int64_t wall_us = wall_clock_();
  if (!started_) {
    started_ = true;
    program_origin_us_ = program_us;
    wall_origin_us_ = wall_us;
    return 0;
  }
  const int64_t ahead_us = (program_us - program_origin_us_) - (wall_us - wall_origin_us_);
  if (ahead_us < -kMaxLagUs) {
    // Start afresh from now: the lost time is not made up.
    program_origin_us_ = program_us;
    wall_origin_us_ = wall_us;
    return 0;
  }
  return ahead_us > kSleepThresholdUs ? ahead_us : 0;
}

}  // namespace kelpo
