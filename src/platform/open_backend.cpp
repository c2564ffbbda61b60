#include "platform/open_backend.h"

#include <unistd.h>

#include "platform/terminal/plain_backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"

namespace kelpo {

std::unique_ptr<Backend> OpenUserBackend() {
  if (auto window = TryOpenWindowBackend()) return window;
  if (auto terminal = TerminalBackend::Open(STDIN_FILENO, STDOUT_FILENO)) return terminal;
  return std::make_unique<PlainBackend>();
}

}  // namespace kelpo
