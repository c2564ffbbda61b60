// The show loop: each cycle reads a key, clears the keyboard-state byte,
// draws the effect number and its five parameters and runs that effect.
#pragma once

#include "app/program.h"

namespace kelpo {

[[noreturn]] void RunShowLoop(Program& program);

}  // namespace kelpo
