// The pacing routine: a count of empty passes, the End key serviced on each.
#pragma once

#include "program/program.h"

namespace kelpo {

// floor(count) + 1 passes when count >= 0, none when count < 0.
void Delay(Program& program, const float& count);

}  // namespace kelpo
