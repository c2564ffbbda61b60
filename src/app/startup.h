// Start-up: arms the End-key trap, gives the settings their defaults, counts
// the run, reads the switches, prepares the keyboard and hands over to one of
// the two shows.
#pragma once

#include "program/program.h"

namespace kelpo {

inline constexpr const char* kVersionText = "2!F0.!D00a";
// Month, day and year, each dot (code 249) in white.
inline constexpr const char* kReleaseText = "08!F0\xF9!D005!F0\xF9!D01993";
inline constexpr const char* kLoadingText = "!70Loading font please wait !78...";

// Never returns: the run ends in a show, a report or the command line. The
// caller has already put the error trap in place around it.
[[noreturn]] void RunStartUp(Program& program);

}  // namespace kelpo
