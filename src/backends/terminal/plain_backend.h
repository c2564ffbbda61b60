// The backend for a run whose stdout is no terminal and that has no display:
// `KELPO.EXE -x > out.txt`. The text screen lives in memory and its rows are
// written out as plain text: each screen that waits for a key as that wait
// begins (the help's pages in order), and the last one when the program
// ends. Neither show can be shown: each ends the program as it begins.
//
// The keys come from standard input: typed on the terminal when it is one
// (in raw mode for the run, given back on every way out as the terminal
// backend gives it back), or read from the pipe or file it is, each byte as
// typed. At the end of that input no more keys come: a wait for a key then
// goes on as if a key other than N had been pressed, so that no screen waits
// for ever for a key that cannot come.
//
// Nothing is shown between those screens, so wall time keeps up with program
// time by the pacer's longest steps: the program runs up to a second ahead
// and sleeps it off, and a key cuts the sleep short.
#pragma once

#include <string>

#include "backends/terminal/key_input.h"
#include "backends/terminal/terminal_session.h"
#include "pc/backend.h"
#include "pc/realtime_pacer.h"

namespace kelpo {

class PlainBackend : public Backend, private PacedDisplay {
 public:
  // Keys from in_fd (-1 for none), the screens to out_fd.
  explicit PlainBackend(int in_fd = -1, int out_fd = 1, InputClock clock = {});

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void TextShowStarting(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  // The text screen as plain rows, unless it was written as it stands.
  void WriteScreen(Pc& pc);
  // What the pacer asks: the keys; no picture between the screens written.
  void TakeInput(Pc& pc) override;
  bool PictureChanged(Pc& /*pc*/) override { return false; }
  void Present(Pc& /*pc*/) override {}
  bool SleepForInput(Pc& pc, int64_t sleep_us) override;

  RealtimePacer pacer_;
  KeyInput input_;
  TerminalSession session_;
  int out_fd_;
  // The text screen last written out; none at first.
  uint64_t written_generation_ = ~uint64_t{0};
  bool ended_ = false;
};

}  // namespace kelpo
