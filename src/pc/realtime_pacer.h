// Keeps wall time in step with program time for the backends a user watches.
//
// Program time advances by the Delay passes (160 us each) and the idle waits;
// the pacer says how far it runs ahead of the wall clock, so the backend can
// sleep that long instead of spinning. Reading the wall clock at every step
// boundary would cost more than the step itself, so the pacer only looks at
// it once a millisecond of program time or a few hundred calls have gone by.
#pragma once

#include <cstdint>

namespace kelpo {

class RealtimePacer {
 public:
  // The wall clock in microseconds from an arbitrary origin; tests give
  // their own.
  using WallClock = int64_t (*)();
  static int64_t SteadyWallUs();

  explicit RealtimePacer(WallClock wall_clock = &SteadyWallUs);

  // Cheap: true when the backend should call Check now.
  bool Due(int64_t program_us) {
    return ++calls_since_check_ >= kCallsPerCheck || program_us >= next_check_us_;
  }

  // Looks at the wall clock: how long to sleep so that wall time catches up
  // with program time (0 when it need not). A lag of wall time behind program
  // time is caught up quickly, but one beyond kMaxLagUs (the machine was
  // suspended, a slow terminal) is dropped instead of being made up in a
  // burst of drawing.
  int64_t Check(int64_t program_us);

  // The wall clock now, as this pacer reads it.
  int64_t WallUs() const { return wall_clock_(); }

  // Program time ahead of the wall clock below this is not worth a sleep.
  static constexpr int64_t kSleepThresholdUs = 1000;
  static constexpr int64_t kMaxLagUs = 100'000;
  static constexpr int64_t kCheckIntervalUs = 1000;
  static constexpr int kCallsPerCheck = 256;

 private:
  WallClock wall_clock_;
  // Program time program_origin_us_ and wall time wall_origin_us_ are the
  // same moment.
  int64_t program_origin_us_ = 0;
  int64_t wall_origin_us_ = 0;
  bool started_ = false;
  int calls_since_check_ = 0;
  int64_t next_check_us_ = 0;
};

}  // namespace kelpo
