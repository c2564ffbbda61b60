// The window backend's way in: the backend chooser asks it first.
#pragma once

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

}  // namespace kelpo
