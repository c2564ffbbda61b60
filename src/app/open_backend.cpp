#include "app/open_backend.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "backends/terminal/plain_backend.h"
#include "backends/terminal/terminal_backend.h"
#include "backends/terminal/terminal_saver.h"
#include "backends/terminal/user_terminal.h"
#include "backends/window/window_backend.h"
#include "pc/fd_io.h"

namespace kelpo {

namespace {

// The window a screen saver hands its display modes in XSCREENSAVER_WINDOW:
// decimal, or hexadecimal after 0x.
std::optional<uintptr_t> SaverWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                            std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  const unsigned long long id = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (errno != 0 || id == 0) return std::nullopt;
  return static_cast<uintptr_t>(id);
}

}  // namespace

std::unique_ptr<Backend> OpenUserBackend() {
  // Started by a screen saver as one of its display modes: the show goes
  // into the saver's window, whatever the terminal.
  if (const char* saver_window = std::getenv("XSCREENSAVER_WINDOW");
      saver_window != nullptr && *saver_window != '\0') {
    const std::optional<uintptr_t> id = SaverWindowId(saver_window);
    std::unique_ptr<Backend> saver = id ? OpenSaverWindowBackend(*id) : nullptr;
    if (!saver) {
      WriteAll(STDERR_FILENO, std::string("KELPO.EXE: cannot draw into the window XSCREENSAVER_WINDOW names (") +
                                  saver_window + ")\n");
    }
    return saver;
  }
  const UserStreams streams = FindUserTerminal();
  std::unique_ptr<Backend> terminal =
      TerminalBackend::Open(streams.keys_fd, streams.screen_fd, streams.plain_copy_fd);
  // Started by a terminal multiplexer as its saver (the launcher says so):
  // the show stays in the terminal whatever display there is, and ends at
  // the first key.
  if (const char* terminal_saver = std::getenv("KELPO_TERMINAL_SAVER");
      terminal_saver != nullptr && *terminal_saver != '\0') {
    if (!terminal) {
      WriteAll(STDERR_FILENO, "KELPO.EXE: a terminal's saver needs a terminal to draw in\n");
      return nullptr;
    }
    return std::make_unique<TerminalSaver>(std::move(terminal));
  }
  // The window takes the terminal along: the text screen goes back to it.
  if (auto window = TryOpenWindowBackend(terminal)) return window;
  if (terminal) return terminal;
  return std::make_unique<PlainBackend>(streams.keys_fd);
}

}  // namespace kelpo
