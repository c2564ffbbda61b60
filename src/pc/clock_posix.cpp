/*
 * Breaks seconds down into local calendar fields through localtime_r, without shared static
 * storage.
 */
#include "pc/host_clock.h"

namespace kelpo {

std::tm LocalCalendarTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace kelpo
