// KELPO.EXE's run as a user starts it, but with the clock started at a
// seeded moment, so that every run of it shows the same show: the window's
// benchmark then sets one build beside another on the same pictures, where
// the real program's show follows the time of day it starts at.
//
//   kelpo_seeded_window_show SEED
//
// Run in a program folder (its KELPO.EXE keeps the count, as the real one's
// does); SEED is 0-86399, the second of the day the clock starts at.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/kelpo.h"
#include "app/open_backend.h"
#include "pc/exit_codes.h"
#include "pc/files.h"
#include "pc/pc.h"
#include "show/graphics_show.h"

int main(int argc, char** argv) {
  char* end = nullptr;
  const long seed = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
  if (argc != 2 || *end != '\0' || seed < 0 || seed >= 86'400) {
    static const char kUsage[] = "usage: kelpo_seeded_window_show SEED (0-86399)\n";
    std::fwrite(kUsage, 1, std::strlen(kUsage), stderr);
    return 2;
  }
  std::unique_ptr<kelpo::Backend> backend = kelpo::OpenUserBackend();
  if (!backend) return kelpo::kExitNoDisplay;
  kelpo::Pc pc(*backend, kelpo::Clock{kelpo::SeededClockStart(static_cast<int>(seed))}, kelpo::Files("."),
               "");
  return kelpo::RunKelpo(pc);
}
