// The operating system's own numbers for the disk's answers the tests make
// a write meet (Files::InjectWriteFault): errno values on Linux, system
// error codes on Windows.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace kelpo::testing {

#ifdef _WIN32
inline constexpr int kWriteProtectedDiskError = ERROR_WRITE_PROTECT;
#else
inline constexpr int kWriteProtectedDiskError = EROFS;
#endif

}  // namespace kelpo::testing
