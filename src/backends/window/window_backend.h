// The window backend's way in: the backend chooser asks it first.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/backend.h"

namespace kelpo {

// A backend that shows the run in a window on the user's display, or nullptr
// when no display can be opened (none named, or it refuses the connection).
//
// terminal: the backend of the user's terminal, or nullptr when stdout is no
// terminal. With a terminal, the window shows the graphics screen only and
// the text screen stays in the terminal; the window backend then takes the
// terminal backend over (terminal is left empty). Without one, the window
// shows the text screen too.
std::unique_ptr<Backend> TryOpenWindowBackend(std::unique_ptr<Backend>& terminal);

// A backend that draws the graphics show into a screen saver's X window (at
// its size, following its resizes), or nullptr when that window cannot be
// used. As a saver it reads no keys, shows no text screen, and ends with
// exit code 0 on SIGTERM, the saver's way to stop it.
std::unique_ptr<Backend> OpenSaverWindowBackend(uintptr_t window_id);

}  // namespace kelpo
