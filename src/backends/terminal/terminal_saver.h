// The graphics show as a terminal's screen saver: the program a terminal
// multiplexer runs in place of its panes when its user has been idle (tmux's
// lock-command, GNU screen's blanker). The terminal shows the show as it
// always does, but the user's first key ends it there and then, quietly, as
// a desktop's saver ends when its user comes back: no exit report is left
// in the terminal, which goes back to the multiplexer as it was handed over.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/backend.h"

namespace kelpo {

class TerminalSaver : public Backend {
 public:
  explicit TerminalSaver(std::unique_ptr<Backend> terminal);

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  // A key the terminal brought in (the End key too) ends the run.
  static void EndAtAKey(const Pc& pc);

  std::unique_ptr<Backend> terminal_;
};

}  // namespace kelpo
