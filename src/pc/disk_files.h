// What the files on the disk share on every operating system: the reading
// of a text file's lines and the place of a record. The operating system's
// own part is files_posix.cpp or files_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/open_files.h"

namespace kelpo {

// Lines end at LF, CR LF or a lone CR: files written on this system end their
// lines with LF, the program's own data files and messages typed on older
// machines with CR LF, and a lone CR ended a line on the PC the program comes
// from. The file is read through a fixed buffer, never whole, so a huge or
// binary file costs no more memory than its longest line; a line longer than
// kLongestLine bytes is more than the program's string space holds (error 14).
// NUL and every other byte are ordinary characters.
struct DiskTextFile : TextFile::Impl {
  static constexpr size_t kBufferBytes = 64 * 1024;
  static constexpr size_t kLongestLine = 32767;

  std::vector<char> buffer = std::vector<char>(kBufferBytes);
  size_t pos = 0;
  size_t len = 0;
  bool at_eof = false;
  // The last line ended at a CR: an LF right after it belongs to that end.
  bool skip_lf = false;

  // Reads up to count bytes into out; how many, 0 at the end of the file.
  // Throws on an error.
  virtual size_t ReadSome(char* out, size_t count) = 0;

  // True when a byte is ready at buffer[pos].
  bool Fill();
  bool AtEnd() override;
  std::string ReadLine() override;
};

// Where the bytes [offset_in_record, offset_in_record + count) of record n
// lie in a file of record_length-byte records; error 52 for a record number
// out of range, 59 for bytes beyond the record.
int64_t RecordOffset(int record_length, int64_t n, int offset_in_record, int64_t count);

}  // namespace kelpo
