// The whole program on a given PC: start-up, the shows, the error trap and
// the way the run ends. main() and the whole-program tests both call it.
#pragma once

#include "pc/pc.h"

namespace kelpo {

// Runs KELPO until it ends; returns its exit code after the backend has been
// told the program is ending.
int RunKelpo(Pc& pc);

}  // namespace kelpo
