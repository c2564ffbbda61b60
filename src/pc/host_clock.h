// The one thing the clock asks of the operating system: what a moment of
// the system clock is on the local calendar, in the user's time zone
// (clock_posix.cpp, clock_windows.cpp).
#pragma once

#include <ctime>

namespace kelpo {

std::tm LocalCalendarTime(std::time_t seconds);

}  // namespace kelpo
