#include "backends/terminal/plain_backend.h"

#include <unistd.h>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/fd_io.h"
#include "pc/pc.h"
#include "pc/plain_text.h"

namespace kelpo {

PlainBackend::PlainBackend(int in_fd) : input_(in_fd) {
  // The screen goes to a file; only the keys are taken from the terminal.
  if (in_fd >= 0 && isatty(in_fd)) session_.Begin(in_fd, -1);
}

void PlainBackend::Poll(Pc& pc) {
  const int64_t program_us = pc.clock.ProgramUs();
  if (!pacer_.Due(program_us)) return;
  input_.Take(pc.keyboard, pacer_.WallUs());
  // Keys that come while wall time catches up are taken at once, so that
  // the End key works within the sleep.
  for (int64_t sleep_us = pacer_.Check(program_us); sleep_us > 0;
       sleep_us = pacer_.Check(program_us)) {
    if (WaitReadable(input_.WatchedFd(), sleep_us)) input_.Take(pc.keyboard, pacer_.WallUs());
  }
}

void PlainBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  pc.clock.Advance(input_.WaitForKeys(pc.keyboard, wait_us, pacer_));
}

void PlainBackend::ModeChanged(Pc& pc) {
  if (pc.Mode() != DisplayMode::kGraphics) return;
  WriteAll(STDERR_FILENO,
           "KELPO.EXE: the graphics show needs a display or a terminal; "
           "try -T for the text-mode show\n");
  throw ProgramEnded{kExitNoDisplay};
}

void PlainBackend::ProgramEnding(Pc& pc, int /*exit_code*/) {
  if (ended_) return;
  ended_ = true;
  WriteAll(STDOUT_FILENO, PlainTextRows(pc.text));
  session_.End();
}

}  // namespace kelpo
