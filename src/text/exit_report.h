// The exit report: the program's normal end.
#pragma once

#include "program/program.h"

namespace kelpo {

// Text screen with 80 columns, light grey on black, cleared; both reports
// start with it.
void ResetTextScreen(Program& program);
// Drains the keyboard buffer, returns to the text screen, restores Caps Lock,
// prints the thirteen rows and ends the program.
[[noreturn]] void ShowExitReport(Program& program);

}  // namespace kelpo
