// The exit codes KELPO gives back to the operating system, one for each way
// a run can end. The routines that end the program, and the backends, throw
// ProgramEnded (pc/errors.h) with one of these; this is the one place they
// are defined.
//
//   0  the exit report (the normal end) or the help screen
//   1  the command line was refused ("Unknown command, ...")
//   2  a file problem the user can fix, explained in words: KELPO.EXE not
//      found under its name, KELPO.DAT missing, or a write-protected disk
//   3  the error report "Error Code: N" for any other run-time error
//   4  a file error that ends the run without a message (a file missing or
//      refused outside the loading step that explains it)
//  69  a show (the graphics show, or the text show of -T) was asked for
//      with nowhere to show it: no display and no terminal (the "service
//      unavailable" of the BSD exit codes)
//  74  the display went away under the window (the X server ended or
//      closed the connection, or the window was destroyed from outside):
//      the terminal is given back and "the display went away" said on
//      stderr (the "input/output error" of the BSD exit codes); also when
//      the screens written to standard output did not reach it (a full
//      disk), which stderr says with the system's reason
// 130  the user broke the run off with Ctrl+C (as a shell reports a program
//      ended by SIGINT)
// A run ended by a signal (SIGHUP, SIGTERM) gives the signal's own status.
#pragma once

namespace kelpo {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitUnknownCommand = 1;
inline constexpr int kExitFileProblem = 2;
inline constexpr int kExitErrorReport = 3;
inline constexpr int kExitSilentFileError = 4;
inline constexpr int kExitNoDisplay = 69;
inline constexpr int kExitDisplayLost = 74;
// Standard output, where the screens go as plain text, is the display of a
// run without a terminal: losing it ends the run as losing a window does.
inline constexpr int kExitOutputLost = kExitDisplayLost;
inline constexpr int kExitInterrupted = 130;

}  // namespace kelpo
