/*
 * Writes all bytes and waits for input on POSIX descriptors; the write loop borrows the wait as
 * its pause.
 */
#include "pc/fd_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace kelpo {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A non-blocking descriptor is full: pause 1 ms, watching nothing, then offer the
        // remaining bytes again.
        WaitReadable(-1, 1000);
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

bool WaitReadable(int fd, int64_t sleep_us) {
  if (sleep_us < 0) sleep_us = 0;
  timespec timeout{static_cast<time_t>(sleep_us / 1'000'000), static_cast<long>(sleep_us % 1'000'000 * 1000)};
  pollfd watched{fd, POLLIN, 0};
  // A signal (a resize) cuts the sleep short; the caller looks again.
  const int ready = ppoll(&watched, fd < 0 ? 0 : 1, &timeout, nullptr);
  // A hang-up counts as readable, so the caller's next read finds the end.
  return ready > 0 && (watched.revents & (POLLIN | POLLHUP)) != 0;
}

}  // namespace kelpo
