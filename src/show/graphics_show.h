// The graphics show: screen, palette, titles, then the show loop.
#pragma once

#include "app/program.h"

namespace kelpo {

// Never returns: the show ends through the exit report or the error trap.
[[noreturn]] void StartGraphicsShow(Program& program);
// Programs attributes 1-240, in ascending order, one call each.
void SetUpPalette(Program& program);

}  // namespace kelpo
