// The user's terminal while KELPO runs on it: raw mode for the keys, and the
// promise to give it back as it was found on every way out (the program's
// end, exit, Ctrl+C, every signal that ends a process by default, a crash),
// and for as long as the program is stopped (Ctrl+Z, SIGTSTP, SIGSTOP):
// raw mode comes back when it is continued, and the backend redraws.
//
// Signal handlers cannot reach any object, so what they need (the saved
// termios settings and the restore sequence) lives in one process-wide
// record, filled before the handlers go in and only read by them.
#pragma once

#include <string>

#include "backends/terminal/terminal_sequences.h"

namespace kelpo {

// What the restore writes: normal attributes, the cursor shown, line wrap
// on, the keypad and cursor keys in normal mode, and on an ANSI terminal
// the whole screen as scroll region (keeping the cursor where it is) and
// every mouse report off.
std::string TerminalRestore(const TerminalSequences& sequences);

class TerminalSession {
 public:
  // Puts the terminal on in_fd into raw mode, turns line wrap off and
  // installs the handlers that restore it, with the terminal's own
  // sequences. False when in_fd is no terminal. With out_fd -1 the screen
  // is not the program's (its output goes to a file): only the keys are
  // taken over, and nothing is written.
  bool Begin(int in_fd, int out_fd, const TerminalSequences& sequences = {});
  // Gives the terminal back; harmless a second time. The handlers stay, but
  // find nothing more to restore.
  void End();
  ~TerminalSession() { End(); }

  // The backend went into or out of the alternate screen: every restore
  // leaves it, so that the user's own screen comes back.
  static void InAlternateScreen(bool in_alternate);

  // Whether the terminal was resized since the last call (SIGWINCH).
  static bool TakeResized();
  // Whether the program was stopped and continued since the last call: the
  // terminal shows what the shell wrote meanwhile, all of it to be redrawn.
  static bool TakeResumed();
  // The terminal's size now, columns and rows.
  static void Measure(int out_fd, int& columns, int& rows);
};

}  // namespace kelpo
