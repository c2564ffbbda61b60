// Small wrappers over the file descriptors the real-time backends talk to.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelpo {

// Writes all of bytes to fd, retrying short writes and interruptions; gives
// up when the other side is gone (a closed terminal) or the write fails.
// Returns 0, or the errno it gave up on; a caller for which the bytes are
// the run's result says that failure (Pc::output_error).
int WriteAll(int fd, std::string_view bytes);

// Sleeps up to sleep_us, or until fd (when not -1) has input to read.
// Returns true when it has.
bool WaitReadable(int fd, int64_t sleep_us);

}  // namespace kelpo
