#include "backends/terminal/user_terminal.h"

#include <fcntl.h>
#include <unistd.h>

namespace kelpo {

UserStreams FindUserTerminal() {
  const bool keys_from_terminal = isatty(STDIN_FILENO) != 0;
  const bool screens_to_terminal = isatty(STDOUT_FILENO) != 0;
  if (keys_from_terminal && screens_to_terminal) return {STDIN_FILENO, STDOUT_FILENO, -1};
  // No controlling terminal (a cron job, a service): the streams as given.
  const int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (terminal < 0)
    return {STDIN_FILENO, screens_to_terminal ? STDOUT_FILENO : -1, screens_to_terminal ? -1 : STDOUT_FILENO};
  UserStreams streams;
  streams.keys_fd = keys_from_terminal ? STDIN_FILENO : terminal;
  streams.screen_fd = screens_to_terminal ? STDOUT_FILENO : terminal;
  streams.plain_copy_fd = screens_to_terminal ? -1 : STDOUT_FILENO;
  return streams;
}

}  // namespace kelpo
