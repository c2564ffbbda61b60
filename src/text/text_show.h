// The show on the text screen (switch -T): a line that wanders over the
// screen in random characters and colours.
#pragma once

#include "program/program.h"

namespace kelpo {

// Never returns; the End key leaves through the exit report.
[[noreturn]] void RunTextShow(Program& program);

}  // namespace kelpo
