#include "backends/terminal/plain_backend.h"

#include <unistd.h>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/fd_io.h"
#include "pc/pc.h"
#include "pc/plain_text.h"

namespace kelpo {

namespace {

// What a wait that no key can end takes as its key: Enter, which no screen
// reads as No.
constexpr KeyStroke kGoOnKey{13, 0, false};

}  // namespace

PlainBackend::PlainBackend(int in_fd, int out_fd) : input_(in_fd), out_fd_(out_fd) {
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

void PlainBackend::WriteScreen(const Pc& pc) {
  if (pc.text.Generation() == written_generation_) return;
  written_generation_ = pc.text.Generation();
  WriteAll(out_fd_, PlainTextRows(pc.text));
}

void PlainBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  WriteScreen(pc);
  pc.clock.Advance(input_.WaitForKeys(pc.keyboard, wait_us, pacer_));
  if (input_.Ended() && pc.keyboard.BufferedKeys() == 0 && !pc.keyboard.EndKeyWaiting()) {
    pc.keyboard.PressKey(kGoOnKey);
  }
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
  WriteScreen(pc);
  session_.End();
}

}  // namespace kelpo
