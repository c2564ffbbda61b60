/*
 * Splits text into lines from a buffer that the system's ReadSome refills, and turns record
 * numbers into checked file offsets. AtEnd and ReadLine both refill through Fill and share its
 * position and the pending-LF flag. The two record opens differ only in whether they wait.
 */
#include "pc/files.h"

#include <algorithm>
#include <utility>

#include "pc/disk_files.h"
#include "pc/errors.h"

namespace kelpo {

bool DiskTextFile::Fill() {
  if (pos < len) return true;
  if (at_eof) return false;
  pos = 0;
  len = ReadSome(buffer.data(), buffer.size());
  if (len == 0) at_eof = true;
  return len > 0;
}

bool DiskTextFile::AtEnd() {
  // The LF of a CR LF may lie in the next buffer, so it is dropped here, before the next line is
  // looked for.
  if (skip_lf && Fill()) {
    if (buffer[pos] == '\n') ++pos;
    skip_lf = false;
  }
  return !Fill();
}

std::string DiskTextFile::ReadLine() {
  if (AtEnd()) throw RunTimeError{kInputPastEndOfFile};
  std::string line;
  while (Fill()) {
    const char* start = buffer.data() + pos;
    const char* stop = buffer.data() + len;
    const char* end = std::find_if(start, stop, [](char c) { return c == '\n' || c == '\r'; });
    const auto taken = static_cast<size_t>(end - start);
    if (line.size() + taken > kLongestLine) throw RunTimeError{kOutOfStringSpace};
    line.append(start, taken);
    pos += taken;
    if (end != stop) {
      skip_lf = *end == '\r';
      ++pos;
      break;
    }
  }
  return line;
}

int64_t RecordOffset(int record_length, int64_t n, int offset_in_record, int64_t count) {
  // Dividing first keeps n * record_length from overflowing.
  if (n < 1 || n > INT64_MAX / record_length) throw RunTimeError{kBadFileNameOrNumber};
  if (offset_in_record < 0 || count < 0 || offset_in_record + count > record_length) {
    throw RunTimeError{kBadRecordLength};
  }
  // Records of 128 bytes, n = 3, offset 10: 2 * 128 + 10 = 266.
  return (n - 1) * record_length + offset_in_record;
}

Files::Files(std::string folder) : folder_(std::move(folder)) {}

RecordFile Files::OpenRecordFile(std::string_view name, int record_length) {
  return *OpenRecord(name, record_length, true);
}

std::optional<RecordFile> Files::TryOpenRecordFile(std::string_view name, int record_length) {
  return OpenRecord(name, record_length, false);
}

}  // namespace kelpo
