// The build without SDL: no display is ever opened, so the run goes to the
// terminal or to plain output.
#include "backends/window/window_backend.h"

namespace kelpo {

std::unique_ptr<Backend> TryOpenWindowBackend(std::unique_ptr<Backend>& /*terminal*/) {
  return nullptr;
}

std::unique_ptr<Backend> OpenSaverWindowBackend(uintptr_t /*window_id*/) { return nullptr; }

}  // namespace kelpo
