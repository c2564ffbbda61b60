// The one handler of every run-time error. File problems a user can cause are
// explained in words, a missing KELPO.ADV lets the run go on, and any other
// failure is reported by its number.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace kelpo {

// Decides by the error number and LoadStage. Returns only when the run is to
// go on at the start of the graphics show (KELPO.ADV missing); every other
// outcome ends the program. Leaves the keyboard-state byte as it finds it.
void ErrorTrap(Program& program, int16_t error_number);

}  // namespace kelpo
