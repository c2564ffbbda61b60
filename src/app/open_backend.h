// Chooses how a real run is shown: a window when a display can be opened
// (beside the terminal it was started from, which keeps the text screen),
// else the terminal (graphics drawn in it), else plain output when stdout
// is no terminal. A run that a screen saver starts (it
// names its window in XSCREENSAVER_WINDOW) draws into the saver's window, or
// gets nullptr when that window cannot be used; one that a terminal
// multiplexer starts as its saver (KELPO_TERMINAL_SAVER set, by the
// launcher) stays in the terminal and ends at the first key, or gets nullptr
// without a terminal. main() is its only caller.
#pragma once

#include <memory>

#include "pc/backend.h"

namespace kelpo {

std::unique_ptr<Backend> OpenUserBackend();

}  // namespace kelpo
