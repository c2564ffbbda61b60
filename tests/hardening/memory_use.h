// How much memory this process holds, for the bad-data tests and the soak.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace kelpo::testing {

// The resident set now, in KiB; 0 when it cannot be read.
inline long CurrentRssKb() {
  long pages_total = 0;
  long pages_resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
  std::fclose(statm);
  return pages_resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace kelpo::testing
