// The usage count, kept as one record inside the program's own file: record
// kUsageRecordNumber of KELPO.EXE read as kUsageRecordLength-byte records
// (both set once in the build, which also checks the built file's room for
// them). It holds two length bytes (low byte first) and the
// count as text in the number-to-text form (" 7"); the rest of the record is
// left as the file holds it.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace kelpo {

inline constexpr const char* kProgramFileName = "KELPO.EXE";
inline constexpr int kUsageRecordLength = KELPO_USAGE_RECORD_LENGTH;
inline constexpr int64_t kUsageRecordNumber = KELPO_USAGE_RECORD_NUMBER;
inline constexpr int64_t kUsageRecordOffset = (kUsageRecordNumber - 1) * kUsageRecordLength;

// Proves KELPO.EXE is in the current directory (error 53 when not), reads the
// count, adds one, writes it back and leaves the new count in UsageText. A
// stored length or a new count that does not fit the record is error 59.
void CountRun(Program& program);

}  // namespace kelpo
