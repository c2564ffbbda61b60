// The whole program on a given PC: start-up, the shows, the error trap and
// the way the run ends. main() and the whole-program tests both call it.
#pragma once

#include "pc/pc.h"
#include "program/program.h"

namespace kelpo {

// Runs KELPO until it ends; returns its exit code after the backend has been
// told the program is ending.
int RunKelpo(Pc& pc);
// The same on a fresh program the caller holds, so that a test can see what
// the run loaded and set.
int RunKelpo(Program& program);

}  // namespace kelpo
