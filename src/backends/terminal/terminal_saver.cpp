#include "backends/terminal/terminal_saver.h"

#include <utility>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/pc.h"

namespace kelpo {

TerminalSaver::TerminalSaver(std::unique_ptr<Backend> terminal) : terminal_(std::move(terminal)) {}

void TerminalSaver::EndAtAKey(const Pc& pc) {
  // Looked at as the keys come in, before the step boundary services an End
  // press: the show ends at once, whatever it is drawing, and the program
  // never reads the key, so neither the show loop nor the exit report waits.
  if (pc.keyboard.BufferedKeys() > 0 || pc.keyboard.EndKeyWaiting()) throw ProgramEnded{kExitNormal};
}

void TerminalSaver::Poll(Pc& pc) {
  terminal_->Poll(pc);
  EndAtAKey(pc);
}

void TerminalSaver::WaitForInput(Pc& pc, int64_t wait_us) {
  terminal_->WaitForInput(pc, wait_us);
  EndAtAKey(pc);
}

void TerminalSaver::ModeChanged(Pc& pc) { terminal_->ModeChanged(pc); }

void TerminalSaver::ProgramEnding(Pc& pc, int exit_code) { terminal_->ProgramEnding(pc, exit_code); }

}  // namespace kelpo
