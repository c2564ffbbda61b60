#include "backends/terminal/plain_backend.h"

#include <unistd.h>

#include <algorithm>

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

PlainBackend::PlainBackend(int in_fd, int out_fd, InputClock clock)
    : pacer_(clock.wall_us), input_(in_fd, clock), out_fd_(out_fd) {
  // The screen goes to a file; only the keys are taken from the terminal.
  if (in_fd >= 0 && isatty(in_fd)) session_.Begin(in_fd, -1);
  // Until the program shows a screen of its own, what it waits for may lie
  // outside it (another start holding the program file), so it runs no
  // further ahead than the frame at hand.
  pacer_.SetMaxRunAheadUs(0);
}

void PlainBackend::Poll(Pc& pc) {
  if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, *this);
}

void PlainBackend::TakeInput(Pc& pc) { input_.Take(pc.keyboard, input_.WallUs()); }

bool PlainBackend::SleepForInput(Pc& pc, int64_t sleep_us) {
  return input_.SleepForKeys(pc.keyboard, sleep_us);
}

void PlainBackend::WriteScreen(Pc& pc) {
  if (pc.text.Generation() == written_generation_) return;
  written_generation_ = pc.text.Generation();
  pc.KeepOutputError(WriteAll(out_fd_, PlainTextRows(pc.text)));
}

void PlainBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  WriteScreen(pc);
  // Nothing changes the screen written but a key: the wait sleeps long.
  pc.clock.Advance(input_.WaitForKeys(pc.keyboard, std::max(wait_us, KeyInput::kKeyWaitSleepUs)));
  if (input_.Ended() && pc.keyboard.BufferedKeys() == 0 && !pc.keyboard.EndKeyWaiting()) {
    pc.keyboard.PressKey(kGoOnKey);
  }
}

void PlainBackend::ModeChanged(Pc& pc) {
  pacer_.SetMaxRunAheadUs(RealtimePacer::kMaxRunAheadUs);
  if (pc.Mode() != DisplayMode::kGraphics) return;
  WriteAll(STDERR_FILENO,
           "KELPO.EXE: the graphics show needs a display or a terminal; "
           "try -T for the text-mode show\n");
  throw ProgramEnded{kExitNoDisplay};
}

// The text show draws for ever without waiting for a key: written out, it
// would be a screen that nobody sees, until the run is killed.
void PlainBackend::TextShowStarting(Pc& /*pc*/) {
  WriteAll(STDERR_FILENO, "KELPO.EXE: the text-mode show needs a terminal or a display\n");
  throw ProgramEnded{kExitNoDisplay};
}

void PlainBackend::ProgramEnding(Pc& pc, int /*exit_code*/) {
  if (ended_) return;
  ended_ = true;
  WriteScreen(pc);
  session_.End();
}

}  // namespace kelpo
