// The window backend's way in: the backend chooser asks it first.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace kelpo {

// A backend that shows the run in a window on the user's display, or nullptr
// when no display can be opened (none named, or it refuses the connection).
std::unique_ptr<Backend> TryOpenWindowBackend();

}  // namespace kelpo
