#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "pc/fd_io.h"

namespace kelpo {

namespace {

// Windows waits in whole milliseconds; a wait is rounded up, never cut short.
DWORD WaitMs(int64_t sleep_us) {
  if (sleep_us <= 0) return 0;
  return static_cast<DWORD>((sleep_us + 999) / 1000);
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The failure as the errno a POSIX write gives for it, so that callers say
// it in the same words on either system.
int ErrnoOfWriteError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    default: return EIO;
  }
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return ErrnoOfWriteError(GetLastError());
    bytes.remove_prefix(written);
  }
  return 0;
}

// A console's input is a handle to wait on; a pipe is signalled whether or
// not it holds anything, so it is looked into each millisecond instead.
bool WaitReadable(int fd, int64_t sleep_us) {
  const DWORD wait_ms = WaitMs(sleep_us);
  const HANDLE handle = fd < 0 ? INVALID_HANDLE_VALUE : HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    Sleep(wait_ms);
    return false;
  }
  if (GetFileType(handle) != FILE_TYPE_PIPE) return WaitForSingleObject(handle, wait_ms) == WAIT_OBJECT_0;
  const ULONGLONG end_ms = GetTickCount64() + wait_ms;
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr))
      return true;  // closed: a read ends it
    if (available > 0) return true;
    if (GetTickCount64() >= end_ms) return false;
    Sleep(1);
  }
}

}  // namespace kelpo
