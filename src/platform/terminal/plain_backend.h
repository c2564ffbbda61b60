// The backend for a run whose stdout is no terminal and that has no display:
// `KELPO.EXE -x > out.txt`. The text screen lives in memory and its rows are
// written out as plain text when the program ends; the graphics show cannot
// be shown and ends the program.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/realtime_pacer.h"
#include "platform/text_screen.h"

namespace kelpo {

// The exit code of a run that wanted the graphics show with nowhere to show
// it (the "service unavailable" of the BSD exit codes).
inline constexpr int kNoDisplayExitCode = 69;

// The text screen as lines of UTF-8: rows 1 to the last row that holds
// anything but blanks, each without its trailing blanks, each ending in a
// line feed. Colours are dropped. Nothing at all for a blank screen.
std::string PlainTextRows(const TextScreen& text);

class PlainBackend : public Backend {
 public:
  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  RealtimePacer pacer_;
  bool ended_ = false;
};

}  // namespace kelpo
