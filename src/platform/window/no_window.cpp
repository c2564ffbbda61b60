// Stands in for the window backend until it is built: no display is ever
// opened, so the run goes to the terminal or to plain output.
#include "platform/window/window_backend.h"

namespace kelpo {

std::unique_ptr<Backend> TryOpenWindowBackend() { return nullptr; }

}  // namespace kelpo
