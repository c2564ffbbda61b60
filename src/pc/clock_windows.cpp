#include "pc/host_clock.h"

namespace kelpo {

// The C runtime takes the time zone from the system's settings (or from TZ
// where one is set), as the clock in the task bar does.
std::tm LocalCalendarTime(std::time_t seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);
  return local;
}

}  // namespace kelpo
