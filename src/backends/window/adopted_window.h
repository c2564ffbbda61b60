// A window another program made (a screen saver's) that KELPO draws in. SDL
// takes such a window without asking the display for its changes, so it
// would keep drawing at the size the window had when it was taken.
#pragma once

#include <SDL.h>

namespace kelpo {

// Asks the display to tell of the window's resizes and uncovered parts, on
// top of what its owner and SDL already listen for; SDL then reports them
// as for a window of its own. False when the id SDL was given names no
// window (SDL takes any id without a word).
bool WatchAdoptedWindow(SDL_Window* window);

}  // namespace kelpo
