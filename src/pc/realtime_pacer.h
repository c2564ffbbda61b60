// Keeps wall time in step with program time for the backends a user watches,
// one shown frame at a time.
//
// Program time advances by the Delay passes (160 us each) and the waits for
// a key. The program runs ahead of the wall clock up to the moment of the next
// frame; there the backend sleeps the whole time until the wall clock reaches
// that moment (or until a key comes) and then presents the frame once. A frame
// that would show nothing new is not waited for: the program runs on through
// a held screen or a long delay, up to kMaxRunAheadUs ahead, so a still
// picture costs no wake-ups. Between frames a step boundary costs one
// comparison.
//
// A backend drives it from its Poll (and from a wait for a key that it
// passes as program time):
//
//   if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, display);
//
// where display is what the backend shows the run with (a PacedDisplay).
#pragma once

#include <cstdint>

namespace kelpo {

class Pc;

// What the pacer asks of the backend whose frames it paces.
class PacedDisplay {
 public:
  virtual ~PacedDisplay() = default;
  // Takes waiting input (keys, window or terminal events) into the PC
  // without blocking.
  virtual void TakeInput(Pc& pc) = 0;
  // Whether the picture the PC shows now differs from the one presented
  // last: a frame with nothing new is not presented.
  virtual bool PictureChanged(Pc& pc) = 0;
  // The frame is to be presented once the wall clock reaches it: what the
  // present can do beforehand (painting what changed, while what the
  // program drew is still in the caches) is done now, before the sleep.
  virtual void PrepareFrame(Pc& /*pc*/) {}
  // Shows what changed since the last present.
  virtual void Present(Pc& pc) = 0;
  // Blocks for up to sleep_us or until input comes, and takes the input.
  // True when the program should look at once (a key came); false when the
  // sleep may go on (the time is up, or an event that is no key).
  virtual bool SleepForInput(Pc& pc, int64_t sleep_us) = 0;
};

class RealtimePacer {
 public:
  // The wall clock in microseconds from an arbitrary origin; tests give
  // their own.
  using WallClock = int64_t (*)();
  static int64_t SteadyWallUs();

  explicit RealtimePacer(WallClock wall_clock = &SteadyWallUs) : RealtimePacer(kDefaultFrameUs, wall_clock) {}
  RealtimePacer(int64_t frame_us, WallClock wall_clock) : frame_us_(frame_us), wall_clock_(wall_clock) {}

  void SetFrameUs(int64_t frame_us) { frame_us_ = frame_us; }
  // How far the program may run ahead through frames with nothing new:
  // kMaxRunAheadUs unless a backend must look for input sooner than it can
  // be woken for it (then time run ahead also waits when another backend
  // with a pacer of its own takes the run over).
  void SetMaxRunAheadUs(int64_t max_run_ahead_us) { max_run_ahead_us_ = max_run_ahead_us; }
  int64_t FrameUs() const { return frame_us_; }

  // Cheap, at every step boundary: true when the backend should call Step
  // now: program time has reached the next frame, or a few hundred steps
  // went by without it (drawing that takes no program time still takes its
  // input and shows once a frame of wall time).
  bool Due(int64_t program_us) {
    return ++calls_since_step_ >= kCallsPerStep || program_us >= next_frame_program_us_;
  }

  // Takes the input; at a frame's moment in program time sleeps until the
  // wall clock reaches it (waking for keys) and presents what changed. A lag
  // of wall time behind program time is caught up by not sleeping, but one
  // beyond kMaxLagUs (the machine was suspended, a slow display) is dropped
  // instead of being made up in a burst of drawing.
  void Step(Pc& pc, PacedDisplay& display);

  // How far program time is ahead of the wall clock (negative: behind).
  int64_t AheadUs(int64_t program_us) const;

  // The wall clock now, as this pacer reads it.
  int64_t WallUs() const { return wall_clock_(); }

  static constexpr int64_t kDefaultFrameUs = 1'000'000 / 60;
  static constexpr int64_t kMaxRunAheadUs = 1'000'000;
  static constexpr int64_t kMaxLagUs = 100'000;
  static constexpr int kCallsPerStep = 256;

 private:
  // Program time program_origin_us_ and wall time wall_origin_us_ are the
  // same moment; taken at the first look at the clock, and again after a
  // lag that is dropped.
  void SetOrigin(int64_t program_us, int64_t wall_us);
  void PresentNow(Pc& pc, PacedDisplay& display, int64_t wall_us);

  int64_t frame_us_;
  int64_t max_run_ahead_us_ = kMaxRunAheadUs;
  WallClock wall_clock_;
  int64_t program_origin_us_ = 0;
  int64_t wall_origin_us_ = 0;
  bool started_ = false;
  int calls_since_step_ = 0;
  int64_t next_frame_program_us_ = 0;
  // A frame drawn without program time passing shows from this wall time.
  int64_t next_present_wall_us_ = 0;
};

}  // namespace kelpo
