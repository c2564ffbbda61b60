#include "app/open_backend.h"

#include <unistd.h>

#include "backends/terminal/plain_backend.h"
#include "backends/terminal/terminal_backend.h"
#include "backends/window/window_backend.h"

namespace kelpo {

std::unique_ptr<Backend> OpenUserBackend() {
  // The window takes the terminal along: the text screen goes back to it.
  std::unique_ptr<Backend> terminal = TerminalBackend::Open(STDIN_FILENO, STDOUT_FILENO);
  if (auto window = TryOpenWindowBackend(terminal)) return window;
  if (terminal) return terminal;
  return std::make_unique<PlainBackend>(STDIN_FILENO);
}

}  // namespace kelpo
