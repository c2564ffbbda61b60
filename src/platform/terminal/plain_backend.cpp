#include "platform/terminal/plain_backend.h"

#include <unistd.h>

#include "platform/errors.h"
#include "platform/pc.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_io.h"

namespace kelpo {

std::string PlainTextRows(const TextScreen& text) {
  std::string out;
  int last_row = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const uint8_t code = text.Cell(row, column).code;
      if (code != ' ' && code != 0 && code != 255) last_row = row;
    }
  }
  for (int row = 1; row <= last_row; ++row) {
    std::string line;
    size_t kept = 0;
    for (int column = 1; column <= kTextColumns; ++column) {
      const uint8_t code = text.Cell(row, column).code;
      line += Cp437ToUtf8(code);
      if (code != ' ' && code != 0 && code != 255) kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

void PlainBackend::Poll(Pc& pc) {
  if (!pacer_.Due(pc.clock.ProgramUs())) return;
  const int64_t sleep_us = pacer_.Check(pc.clock.ProgramUs());
  if (sleep_us > 0) WaitReadable(-1, sleep_us);
}

void PlainBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  // No key can come: the wait only lets time pass.
  WaitReadable(-1, wait_us);
  pc.clock.Advance(wait_us);
}

void PlainBackend::ModeChanged(Pc& pc) {
  if (pc.Mode() != DisplayMode::kGraphics) return;
  WriteAll(STDERR_FILENO,
           "KELPO.EXE: the graphics show needs a display or a terminal; "
           "try -T for the text-mode show\n");
  throw ProgramEnded{kNoDisplayExitCode};
}

void PlainBackend::ProgramEnding(Pc& pc, int /*exit_code*/) {
  if (ended_) return;
  ended_ = true;
  WriteAll(STDOUT_FILENO, PlainTextRows(pc.text));
}

}  // namespace kelpo
