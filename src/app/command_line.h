// The switches after the program name. Each is a dash and one character, in
// either case, read in the order written:
//   -2      Speed 5 (a slow machine)
//   -4      Speed 35 (a fast machine)
//   -A      only the End key ends the graphics show
//   -J      no jokes: KELPO.DAT is neither read nor needed
//   -Q      accepted, changes nothing
//   -Sxxx   Speed from the three characters after the S
//   -T      the show on the text screen
//   -?      the help screen, which ends the program
// Anything else ends the program with a one-line complaint.
#pragma once

#include "program/program.h"

namespace kelpo {

inline constexpr const char* kUnknownCommandText = "Unknown command, Type KELPO.EXE -? for help";

// Changes the settings by the command tail; may end the program through the
// help screen or the complaint.
void ReadCommandLine(Program& program);

}  // namespace kelpo
