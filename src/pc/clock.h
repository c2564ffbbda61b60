// The clock: program time that the pacing runs on, and the date and time of
// day the reports show.
//
// Program time advances by the Delay passes and the idle waits the program
// makes. On the headless backend it is all there is (virtual time: a pass
// costs no wall time); a real-time backend sleeps so that wall time keeps up
// with it, and reads the date and time from the system clock.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo {

// One Delay pass lasts this long in program time (a title pause of 25000
// passes is 4 s, a drawing step at the default speed 3.4 ms).
inline constexpr int64_t kPassUs = 160;

// A moment of the day as the reports show it.
struct LocalTime {
  int year = 1993;  // four digits
  int month = 8;    // 1-12
  int day = 5;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

class Clock {
 public:
  // Virtual time that starts at the given moment; the headless default.
  explicit Clock(const LocalTime& start = {});
  // Date and time of day from the system clock, in the local time zone.
  static Clock RealTime();

  int64_t ProgramUs() const { return program_us_; }
  void Advance(int64_t us) { program_us_ += us; }
  bool IsRealTime() const { return real_time_; }

  LocalTime Now() const;
  // "MM-DD-YYYY"
  std::string CurrentDate() const;
  // "HH:MM:SS", 24-hour clock
  std::string CurrentTime() const;
  // Seconds since midnight, with its fraction.
  float SecondsSinceMidnight() const;

 private:
  int64_t program_us_ = 0;
  bool real_time_ = false;
  LocalTime start_;
};

}  // namespace kelpo
