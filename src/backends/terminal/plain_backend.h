// The backend for a run whose stdout is no terminal and that has no display:
// `KELPO.EXE -x > out.txt`. The text screen lives in memory and its rows are
// written out as plain text when the program ends; the graphics show cannot
// be shown and ends the program.
//
// The keys come from standard input: typed on the terminal when it is one
// (in raw mode for the run, given back on every way out as the terminal
// backend gives it back), or read from the pipe or file it is, each byte as
// typed. At the end of that input no more keys come.
#pragma once

#include <string>

#include "backends/terminal/key_input.h"
#include "backends/terminal/terminal_session.h"
#include "pc/backend.h"
#include "pc/realtime_pacer.h"

namespace kelpo {

class PlainBackend : public Backend {
 public:
  // Keys from in_fd; -1 for none.
  explicit PlainBackend(int in_fd = -1);

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  RealtimePacer pacer_;
  KeyInput input_;
  TerminalSession session_;
  bool ended_ = false;
};

}  // namespace kelpo
