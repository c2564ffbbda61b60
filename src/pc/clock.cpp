#include "pc/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "pc/host_clock.h"

namespace kelpo {

namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// The civil date of a day count from 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
}

LocalTime SystemLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const std::tm local = LocalCalendarTime(seconds);
  const auto since_epoch_us =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.microsecond = static_cast<int>(since_epoch_us % kUsPerSecond);
  return t;
}

}  // namespace

Clock::Clock(const LocalTime& start) : start_(start) {}

Clock Clock::RealTime() {
  Clock clock;
  clock.real_time_ = true;
  return clock;
}

LocalTime Clock::Now() const {
  if (real_time_) return SystemLocalTime();
  // Virtual time: the start moment plus the program time gone by.
  const int64_t start_us = DaysFromCivil(start_.year, start_.month, start_.day) * kUsPerDay +
                           ((start_.hour * 60 + start_.minute) * 60 + start_.second) * kUsPerSecond +
                           start_.microsecond;
  const int64_t now_us = start_us + program_us_;
  int64_t days = now_us / kUsPerDay;
  int64_t in_day_us = now_us % kUsPerDay;
  if (in_day_us < 0) {
    in_day_us += kUsPerDay;
    --days;
  }
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  const int64_t in_day_s = in_day_us / kUsPerSecond;
  t.hour = static_cast<int>(in_day_s / 3600);
  t.minute = static_cast<int>(in_day_s / 60 % 60);
  t.second = static_cast<int>(in_day_s % 60);
  t.microsecond = static_cast<int>(in_day_us % kUsPerSecond);
  return t;
}

std::string Clock::CurrentDate() const {
  const LocalTime t = Now();
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
  return text;
}

std::string Clock::CurrentTime() const {
  const LocalTime t = Now();
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

float Clock::SecondsSinceMidnight() const {
  const LocalTime t = Now();
  const double seconds = (t.hour * 60 + t.minute) * 60 + t.second + t.microsecond / 1e6;
  return static_cast<float>(seconds);
}

}  // namespace kelpo
