// The build without SDL: no display is ever opened, so the run goes to the
// terminal or to plain output.
#include "backends/window/window_backend.h"

namespace kelpo {

std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(KeySource& /*terminal_keys*/, std::string& /*why*/) {
  return nullptr;
}

std::unique_ptr<Backend> OpenWindowBackend(std::string& /*why*/) { return nullptr; }

std::unique_ptr<Backend> OpenSaverWindowBackend(uintptr_t /*window_id*/) { return nullptr; }

}  // namespace kelpo
