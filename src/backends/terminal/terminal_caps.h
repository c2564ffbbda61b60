// What the user's terminal can do, from its own description: the terminfo
// entry that TERM names (Debian's ncurses), and COLORTERM, by which
// terminals with 24-bit colour say so where their entry does not.
#pragma once

#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_sequences.h"

namespace kelpo {

struct TerminalCaps {
  // It can address the cursor, so the screens can be drawn on it; without
  // that (TERM unset, dumb, a printing terminal) it gets plain text only.
  bool draws_screens = false;
  ColourDepth colours = ColourDepth::kNone;
  // It has a separate screen for full-screen programs.
  bool alternate_screen = false;
  // How it is told to move its cursor, clear, change colours and the rest.
  TerminalSequences sequences;
  // Whether the start-up question may carry the kitty graphics query. A
  // terminal multiplexer (tmux, GNU screen) does not pass that control
  // string on to the terminal around it, nor answer it: tmux takes it for
  // the pane's title and keeps that after the program has ended.
  bool asks_graphics = true;
};

// term and colour_term as the environment gives them (either may be null),
// and multiplexer_session the variable a multiplexer sets for the programs
// in it (TMUX, or screen's STY; null when neither is set). A TERM that no
// installed entry describes is taken as an ANSI terminal with 16 colours, as
// nearly every terminal in use is one.
TerminalCaps ReadTerminalCaps(const char* term, const char* colour_term,
                              const char* multiplexer_session = nullptr);

}  // namespace kelpo
