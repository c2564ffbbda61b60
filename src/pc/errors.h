// Run-time errors and the end of the program.
//
// No routine returns an error code: a failing service throws RunTimeError with
// the error number the program's error trap decides by. The numbers are the
// ones the program knows from its DOS days; kept here so that every service
// and the trap use the same names.
#pragma once

#include <cstdint>

namespace kelpo {

enum ErrorNumber : int16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIoError = 57,
  kBadRecordLength = 59,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// Thrown by a failing platform service (or program step); caught only by the
// driver that hands it to the program's error trap.
struct RunTimeError {
  int16_t number;
};

// Thrown to end the program: by the exit report, the error trap, the help
// screen and the command line's complaint. The driver catches it, lets the
// backend show the last screen and returns exit_code to the operating system.
struct ProgramEnded {
  int exit_code;
};

}  // namespace kelpo
