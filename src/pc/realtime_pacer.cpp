#include "pc/realtime_pacer.h"

#include <chrono>

#include "pc/pc.h"

namespace kelpo {

int64_t RealtimePacer::SteadyWallUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RealtimePacer::SetOrigin(int64_t program_us, int64_t wall_us) {
  started_ = true;
  program_origin_us_ = program_us;
  wall_origin_us_ = wall_us;
}

int64_t RealtimePacer::AheadUs(int64_t program_us) const {
  return (program_us - program_origin_us_) - (WallUs() - wall_origin_us_);
}

void RealtimePacer::PresentNow(Pc& pc, PacedDisplay& display, int64_t wall_us) {
  display.Present(pc);
  next_present_wall_us_ = wall_us + frame_us_;
}

void RealtimePacer::Step(Pc& pc, PacedDisplay& display) {
  calls_since_step_ = 0;
  const int64_t program_us = pc.clock.ProgramUs();
  display.TakeInput(pc);
  const int64_t wall_us = WallUs();
  if (!started_) SetOrigin(program_us, wall_us);
  if (program_us < next_frame_program_us_) {
    // Drawing that takes no program time shows once a frame of wall time
    // has gone by.
    if (wall_us >= next_present_wall_us_ && display.PictureChanged(pc)) PresentNow(pc, display, wall_us);
    return;
  }
  next_frame_program_us_ = program_us + frame_us_;
  int64_t ahead_us = (program_us - program_origin_us_) - (wall_us - wall_origin_us_);
  if (ahead_us < -kMaxLagUs) {
    // Start afresh from now: the lost time is not made up.
    SetOrigin(program_us, wall_us);
    ahead_us = 0;
  }
  if (!display.PictureChanged(pc)) {
    // Nothing new to show: no reason to wait for this frame.
    if (ahead_us < max_run_ahead_us_) return;
  } else if (ahead_us < -frame_us_) {
    // More than a frame late: the program catches up before the next
    // present rather than falling further behind.
    return;
  }
  display.PrepareFrame(pc);
  while (ahead_us > 0 && !pc.keyboard.EndKeyWaiting()) {
    if (display.SleepForInput(pc, ahead_us)) break;
    ahead_us = AheadUs(program_us);
  }
  PresentNow(pc, display, WallUs());
}

}  // namespace kelpo
