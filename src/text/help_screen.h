// The two-page help screen of the switch -?.
#pragma once

#include "program/program.h"

namespace kelpo {

// Shows page 1, then on any key but N page 2, and ends the program.
[[noreturn]] void ShowHelp(Program& program);

}  // namespace kelpo
