#include "backends/terminal/terminal_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "pc/fd_io.h"

namespace kelpo {

namespace {

// A sequence kept where a signal handler can write it from.
struct SavedBytes {
  char bytes[512] = {};
  size_t size = 0;
  void Set(const std::string& sequence) {
    size = std::min(sequence.size(), sizeof bytes);
    std::memcpy(bytes, sequence.data(), size);
  }
  std::string_view View() const { return {bytes, size}; }
};

// The one record the signal handlers read.
struct SavedTerminal {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t alternate_screen = 0;
  int in_fd = -1;
  int out_fd = -1;
  termios settings{};  // as the program found them
  termios raw{};       // as the program runs
  SavedBytes restore;
  SavedBytes leave_alternate_screen;
  SavedBytes wrap_off;
};
SavedTerminal saved;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
bool handlers_installed = false;

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught, and SIGXFSZ, which the program ignores so that an
// oversized write fails with an error it reports. The real-time signals
// (which end a process too) are added at run time.
constexpr int kEndingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,
                                  SIGILL,    SIGABRT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                                  SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGPOLL, SIGPWR,  SIGSTKFLT};

// Async-signal-safe from here on: write and tcsetattr only.
void WriteSaved(std::string_view bytes) {
  if (saved.out_fd < 0) return;
  const ssize_t ignored = write(saved.out_fd, bytes.data(), bytes.size());
  (void)ignored;
}

void GiveBack() {
  if (saved.alternate_screen) WriteSaved(saved.leave_alternate_screen.View());
  WriteSaved(saved.restore.View());
  tcsetattr(saved.in_fd, TCSADRAIN, &saved.settings);
}

void TakeAgain() {
  tcsetattr(saved.in_fd, TCSADRAIN, &saved.raw);
  WriteSaved(saved.wrap_off.View());
  resumed = 1;
}

void RestoreSaved() {
  if (!saved.active) return;
  saved.active = 0;
  GiveBack();
}

void OnEndingSignal(int signal_number) {
  RestoreSaved();
  // Then end the way the signal would have ended the program.
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Ctrl+Z or an outside SIGTSTP: the terminal as the shell wants it while
// the program is stopped, then the stop itself; the program goes on from
// here when continued.
void OnStop(int) {
  const int saved_errno = errno;
  if (saved.active) GiveBack();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued (fg).
  struct sigaction again {};
  sigemptyset(&again.sa_mask);
  again.sa_handler = OnStop;
  sigaction(SIGTSTP, &again, nullptr);
  if (saved.active) TakeAgain();
  errno = saved_errno;
}

// Continued after a stop that could not be caught (SIGSTOP), or after
// OnStop's own: raw mode again, and everything redrawn.
void OnContinue(int) {
  const int saved_errno = errno;
  if (saved.active) TakeAgain();
  errno = saved_errno;
}

void OnResize(int) { resized = 1; }

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  sigaction(signal_number, &action, nullptr);
}

void InstallHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  for (const int signal_number : kEndingSignals) Install(signal_number, OnEndingSignal);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Install(signal_number, OnEndingSignal);
  }
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
  std::atexit(RestoreSaved);
}

}  // namespace

std::string TerminalRestore(const TerminalSequences& sequences) {
  std::string restore = sequences.attributes_off;
  if (sequences.speaks_ansi)
    restore +=
        "\x1b"
        "7\x1b[r\x1b"
        "8";
  restore += sequences.cursor_shown + sequences.wrap_on + sequences.keypad_off;
  if (sequences.speaks_ansi) restore += "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
  return restore;
}

bool TerminalSession::Begin(int in_fd, int out_fd, const TerminalSequences& sequences) {
  termios settings{};
  if (!isatty(in_fd) || tcgetattr(in_fd, &settings) != 0) return false;
  termios raw = settings;
  // Keys one by one, unechoed; Ctrl+C and Ctrl+Z come in as keys, so that
  // the program ends or stops the way it chooses; output untouched but for
  // line wrap.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  saved.in_fd = in_fd;
  saved.out_fd = out_fd;
  saved.settings = settings;
  saved.raw = raw;
  saved.alternate_screen = 0;
  saved.restore.Set(TerminalRestore(sequences));
  saved.leave_alternate_screen.Set(sequences.alternate_off);
  saved.wrap_off.Set(sequences.wrap_off);
  InstallHandlers();
  saved.active = 1;
  tcsetattr(in_fd, TCSADRAIN, &raw);
  if (out_fd >= 0) WriteAll(out_fd, sequences.wrap_off);
  return true;
}

void TerminalSession::End() { RestoreSaved(); }

void TerminalSession::InAlternateScreen(bool in_alternate) { saved.alternate_screen = in_alternate ? 1 : 0; }

bool TerminalSession::TakeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TerminalSession::TakeResumed() {
  if (!resumed) return false;
  resumed = 0;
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
