#include "platform/open_backend.h"

#include <unistd.h>

#include "platform/terminal/plain_backend.h"
#include "platform/window/window_backend.h"

namespace kelpo {

std::unique_ptr<Backend> OpenUserBackend() {
  if (auto window = TryOpenWindowBackend()) return window;
  return std::make_unique<PlainBackend>();
}

}  // namespace kelpo
