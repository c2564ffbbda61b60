#include "app/kelpo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/error_trap.h"
#include "app/startup.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "program/program.h"
#include "show/graphics_show.h"

namespace kelpo {

namespace {

// The error trap for one run-time error. Returns only when the run goes on
// at the graphics show; every other outcome ends the program. The End key
// waits while the trap decides, and is serviced again (a press made
// meanwhile too) once the show resumes.
void TrapError(Program& program, int16_t error_number) {
  Keyboard& keyboard = program.pc.keyboard;
  keyboard.HoldEndKeyTrap(true);
  try {
    ErrorTrap(program, error_number);
  } catch (const RunTimeError&) {
    // The trap's own screen failed: stop rather than go round again.
    throw ProgramEnded{kExitErrorReport};
  }
  keyboard.HoldEndKeyTrap(false);
}

// The whole run, from start-up to whichever way it ends. The error trap
// stands around all of it: every run-time error, also one raised by the exit
// report in the End key's handler, goes there.
[[noreturn]] void RunProgram(Program& program) {
  int16_t error_number = 0;
  try {
    RunStartUp(program);
  } catch (const RunTimeError& error) {
    error_number = error.number;
  }
  for (;;) {
    TrapError(program, error_number);
    try {
      StartGraphicsShow(program);
    } catch (const RunTimeError& error) {
      error_number = error.number;
    }
  }
}

}  // namespace

int RunKelpo(Pc& pc) {
  Program program(pc);
  return RunKelpo(program);
}

int RunKelpo(Program& program) {
  try {
    RunProgram(program);
  } catch (const ProgramEnded& ended) {
    Pc& pc = program.pc;
    pc.backend().ProgramEnding(pc, ended.exit_code);
    // The screens that went to standard output are the run's result: one
    // that did not reach it fails the run, whatever its own end.
    if (pc.output_error != 0) {
      std::fprintf(stderr, "KELPO.EXE: standard output: %s\n", std::strerror(pc.output_error));
      return kExitOutputLost;
    }
    return ended.exit_code;
  }
}

}  // namespace kelpo
