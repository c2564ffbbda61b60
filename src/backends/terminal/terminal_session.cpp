#include "backends/terminal/terminal_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "pc/fd_io.h"

namespace kelpo {

namespace {

// The one record the signal handlers read.
struct SavedTerminal {
  volatile sig_atomic_t active = 0;
  int in_fd = -1;
  int out_fd = -1;
  termios settings{};
};
SavedTerminal saved;
volatile sig_atomic_t resized = 0;
bool handlers_installed = false;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
                                  SIGFPE, SIGILL, SIGABRT};

// Async-signal-safe: write and tcsetattr only.
void RestoreSaved() {
  if (!saved.active) return;
  saved.active = 0;
  if (saved.out_fd >= 0) {
    const ssize_t ignored = write(saved.out_fd, kTerminalRestore.data(), kTerminalRestore.size());
    (void)ignored;
  }
  tcsetattr(saved.in_fd, TCSADRAIN, &saved.settings);
}

void OnEndingSignal(int signal_number) {
  RestoreSaved();
  // Then end the way the signal would have ended the program.
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void OnResize(int) { resized = 1; }

void InstallHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  struct sigaction action{};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  for (const int signal_number : kEndingSignals) sigaction(signal_number, &action, nullptr);
  struct sigaction resize{};
  sigemptyset(&resize.sa_mask);
  resize.sa_handler = OnResize;
  sigaction(SIGWINCH, &resize, nullptr);
  std::atexit(RestoreSaved);
}

}  // namespace

bool TerminalSession::Begin(int in_fd, int out_fd) {
  termios settings{};
  if (!isatty(in_fd) || tcgetattr(in_fd, &settings) != 0) return false;
  saved.in_fd = in_fd;
  saved.out_fd = out_fd;
  saved.settings = settings;
  InstallHandlers();
  saved.active = 1;
  termios raw = settings;
  // Keys one by one, unechoed; Ctrl+C comes in as a key, so that the program
  // ends the way it chooses; output untouched but for line wrap.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSADRAIN, &raw);
  if (out_fd >= 0) WriteAll(out_fd, "\x1b[?7l");
  return true;
}

void TerminalSession::End() { RestoreSaved(); }

bool TerminalSession::TakeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

void TerminalSession::Measure(int out_fd, int& columns, int& rows) {
  winsize size{};
  if (ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

}  // namespace kelpo
