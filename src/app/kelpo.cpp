#include "app/kelpo.h"

#include <optional>

#include "app/error_trap.h"
#include "app/exit_codes.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "show/graphics_show.h"

namespace kelpo {

int RunKelpo(Pc& pc) {
  Program program(pc);
  // The error trap stands around the whole run: every run-time error, also
  // one raised by the exit report in the End key's handler, comes here.
  std::optional<int16_t> error_number;
  bool in_error_trap = false;
  for (;;) {
    try {
      if (!error_number) RunStartUp(program);
      // The End key waits while the trap decides; after a resume it is
      // serviced again (and so is a press made meanwhile).
      in_error_trap = true;
      pc.keyboard.HoldEndKeyTrap(true);
      ErrorTrap(program, *error_number);
      error_number.reset();
      pc.keyboard.HoldEndKeyTrap(false);
      in_error_trap = false;
      StartGraphicsShow(program);
    } catch (const RunTimeError& error) {
      // The trap's own screen failed: stop rather than go round again.
      if (in_error_trap) {
        pc.backend().ProgramEnding(pc, kExitErrorReport);
        return kExitErrorReport;
      }
      error_number = error.number;
    } catch (const ProgramEnded& ended) {
      pc.backend().ProgramEnding(pc, ended.exit_code);
      return ended.exit_code;
    }
  }
}

}  // namespace kelpo
