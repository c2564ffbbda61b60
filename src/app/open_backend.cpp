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
#include "pc/environment.h"
#include "pc/fd_io.h"
#include "pc/pc.h"

namespace kelpo {

namespace {

// The window a screen saver hands its display modes in XSCREENSAVER_WINDOW:
// decimal, or hexadecimal after 0x.
std::optional<uintptr_t> SaverWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  const unsigned long long id = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (errno != 0 || id == 0) return std::nullopt;
  return static_cast<uintptr_t>(id);
}

// A run started from a terminal, with a display: the graphics screen shows
// in a window and the text screen (the help, the reports, the text show)
// stays in the terminal, whose keys count as the window's own. Where no
// window can be had, the terminal draws the graphics screen too, and a line
// says why there is no window.
class WindowBesideTerminal : public Backend {
 public:
  // terminal: the terminal's backend, or plain output when there is no
  // terminal (then no window either: the graphics show ends there with a
  // line of its own). window: nullptr when none can be had, why_no_window
  // then saying why (empty: no display was named, nothing to say).
  // terminal_draws_graphics: whether the terminal draws the graphics show
  // in the window's place.
  WindowBesideTerminal(std::unique_ptr<Backend> terminal, std::unique_ptr<GraphicsWindow> window,
                       std::string why_no_window, bool terminal_draws_graphics);

  void Poll(Pc& pc) override { Shows(pc).Poll(pc); }
  void WaitForInput(Pc& pc, int64_t wait_us) override { Shows(pc).WaitForInput(pc, wait_us); }
  void TextShowStarting(Pc& pc) override { Shows(pc).TextShowStarting(pc); }
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  Backend& Shows(const Pc& pc);

  // Declared first so that the window, which takes the terminal's keys,
  // goes first.
  std::unique_ptr<Backend> terminal_;
  std::unique_ptr<GraphicsWindow> window_;
  std::string why_no_window_;
  const bool terminal_draws_graphics_;
};

WindowBesideTerminal::WindowBesideTerminal(std::unique_ptr<Backend> terminal,
                                           std::unique_ptr<GraphicsWindow> window, std::string why_no_window,
                                           bool terminal_draws_graphics)
    : terminal_(std::move(terminal)),
      window_(std::move(window)),
      why_no_window_(std::move(why_no_window)),
      terminal_draws_graphics_(terminal_draws_graphics) {}

Backend& WindowBesideTerminal::Shows(const Pc& pc) {
  if (window_ && pc.Mode() == DisplayMode::kGraphics) return *window_;
  return *terminal_;
}

void WindowBesideTerminal::ModeChanged(Pc& pc) {
  if (pc.Mode() == DisplayMode::kText) {
    if (window_) window_->CloseWindow();
    terminal_->ModeChanged(pc);
    return;
  }
  // A window that cannot be opened is not tried again: the terminal draws
  // the graphics screen from now on.
  if (window_ && !window_->OpenWindow(why_no_window_)) window_.reset();
  if (window_) {
    window_->ModeChanged(pc);
    return;
  }
  if (!why_no_window_.empty()) {
    // The line stays on the terminal's main screen for after the show.
    WriteAll(STDERR_FILENO, "KELPO.EXE: cannot open the window: " + why_no_window_ +
                                (terminal_draws_graphics_ ? "; the show is drawn in the terminal\n" : "\n"));
    why_no_window_.clear();
  }
  terminal_->ModeChanged(pc);
}

void WindowBesideTerminal::ProgramEnding(Pc& pc, int exit_code) {
  // The terminal first: what the window says at its end (the display went
  // away) stays on the terminal's main screen.
  terminal_->ProgramEnding(pc, exit_code);
  if (window_) window_->ProgramEnding(pc, exit_code);
}

}  // namespace

std::unique_ptr<Backend> OpenUserBackend() {
  // Started by a screen saver as one of its display modes: the show goes
  // into the saver's window, whatever the terminal.
  if (const char* saver_window = EnvironmentText("XSCREENSAVER_WINDOW")) {
    const std::optional<uintptr_t> id = SaverWindowId(saver_window);
    std::unique_ptr<Backend> saver = id ? OpenSaverWindowBackend(*id) : nullptr;
    if (!saver) {
      WriteAll(STDERR_FILENO,
               std::string("KELPO.EXE: cannot draw into the window XSCREENSAVER_WINDOW names (") +
                   saver_window + ")\n");
    }
    return saver;
  }
  const UserStreams streams = FindUserTerminal();
  // Started by a terminal multiplexer as its saver (the launcher says so):
  // the show stays in the terminal whatever display there is, and ends at
  // the first key.
  if (EnvironmentText("KELPO_TERMINAL_SAVER") != nullptr) {
    // GNU screen (which sets STY) ends its blanker at the first byte from
    // the terminal, and the answers to a question are such bytes.
    const bool in_screen = EnvironmentText("STY") != nullptr;
    std::unique_ptr<Backend> terminal = TerminalBackend::Open(
        streams.keys_fd, streams.screen_fd, streams.plain_copy_fd, {},
        in_screen ? TerminalBackend::StartUp::kAskNothing : TerminalBackend::StartUp::kAsk);
    if (!terminal) {
      WriteAll(STDERR_FILENO, "KELPO.EXE: a terminal's saver needs a terminal to draw in\n");
      return nullptr;
    }
    return std::make_unique<TerminalSaver>(std::move(terminal));
  }
  std::string why_no_window;
  if (std::unique_ptr<TerminalBackend> terminal =
          TerminalBackend::Open(streams.keys_fd, streams.screen_fd, streams.plain_copy_fd)) {
    std::unique_ptr<GraphicsWindow> window = OpenGraphicsWindow(*terminal, why_no_window);
    if (!window && why_no_window.empty()) return terminal;
    return std::make_unique<WindowBesideTerminal>(std::move(terminal), std::move(window), why_no_window,
                                                  true);
  }
  // With no terminal the window shows the text screen too.
  if (std::unique_ptr<Backend> window = OpenWindowBackend(why_no_window)) return window;
  auto plain = std::make_unique<PlainBackend>(streams.keys_fd);
  if (why_no_window.empty()) return plain;
  return std::make_unique<WindowBesideTerminal>(std::move(plain), nullptr, why_no_window, false);
}

}  // namespace kelpo
