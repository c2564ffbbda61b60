// Files in the page: the program's folder is the page's own. The data files
// the site ships (KELPO.DAT, KELPO.ADV) are read as fetched, the program file
// KELPO.EXE is the page itself, and what the program writes (the usage
// record) and the user's own message live in the browser's localStorage;
// the page's module keeps that folder and answers these calls.
//
// The same calls and error numbers as on a disk: a missing file is error 53,
// a full store (localStorage refuses the write) error 61.
#include <algorithm>
#include <cstdint>
#include <string>

#include "pc/errors.h"
#include "pc/files.h"
#include "pc/open_files.h"

extern "C" {
// From the page's module. A file's size in bytes, or -1 when the folder has
// no such file.
__attribute__((import_module("env"), import_name("kelpo_file_size"))) int32_t PageFileSize(
    const char* name, int32_t name_length);
// Copies the whole file to bytes.
__attribute__((import_module("env"), import_name("kelpo_file_read"))) void PageFileRead(const char* name,
                                                                                        int32_t name_length,
                                                                                        char* bytes);
// Record n of a record file: copies what is kept of it (at most length
// bytes) and returns how many; the rest reads as zero.
__attribute__((import_module("env"), import_name("kelpo_record_read"))) int32_t PageRecordRead(
    const char* name, int32_t name_length, double n, char* bytes, int32_t length);
// Keeps record n whole; 0 when it is kept, else the error number.
__attribute__((import_module("env"), import_name("kelpo_record_write"))) int32_t PageRecordWrite(
    const char* name, int32_t name_length, double n, const char* bytes, int32_t length);
}

namespace kelpo {

namespace {

[[noreturn]] void Fail(int16_t number) { throw RunTimeError{number}; }

int32_t SizeOrFail(std::string_view name) {
  const int32_t size = PageFileSize(name.data(), static_cast<int32_t>(name.size()));
  if (size < 0) Fail(kFileNotFound);
  return size;
}

}  // namespace

struct PageTextFile final : TextFile::Impl {
  // A line longer than this does not fit a string of the program's.
  static constexpr size_t kLongestLine = 32767;

  std::string bytes;
  size_t pos = 0;

  bool AtEnd() override { return pos >= bytes.size(); }

  std::string ReadLine() override {
    if (AtEnd()) Fail(kInputPastEndOfFile);
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    if (end - pos > kLongestLine) Fail(kOutOfStringSpace);
    std::string line = bytes.substr(pos, end - pos);
    pos = end;
    // CR LF, CR or LF ends the line.
    if (pos < bytes.size()) pos += bytes.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    return line;
  }
};

TextFile Files::OpenTextFile(std::string_view name) {
  auto impl = std::make_unique<PageTextFile>();
  impl->bytes.resize(static_cast<size_t>(SizeOrFail(name)));
  PageFileRead(name.data(), static_cast<int32_t>(name.size()), impl->bytes.data());
  return TextFile(std::move(impl));
}

struct PageRecordFile final : RecordFile::Impl {
  std::string name;
  int record_length = 0;

  void CheckPlace(int64_t n, int offset_in_record, int64_t count) const {
    // Record numbers stay exact in the page's numbers (doubles).
    if (n < 1 || n > (int64_t{1} << 53)) Fail(kBadFileNameOrNumber);
    if (offset_in_record < 0 || count < 0 || offset_in_record + count > record_length) {
      Fail(kBadRecordLength);
    }
  }

  std::string Record(int64_t n) const {
    std::string record(static_cast<size_t>(record_length), '\0');
    PageRecordRead(name.data(), static_cast<int32_t>(name.size()), static_cast<double>(n), record.data(),
                   record_length);
    return record;
  }

  std::string Read(int64_t n, int offset_in_record, int count) override {
    CheckPlace(n, offset_in_record, count);
    return Record(n).substr(static_cast<size_t>(offset_in_record), static_cast<size_t>(count));
  }

  void Write(int64_t n, int offset_in_record, std::string_view bytes) override {
    CheckPlace(n, offset_in_record, static_cast<int64_t>(bytes.size()));
    std::string record = Record(n);
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset_in_record);
    const int32_t error = PageRecordWrite(name.data(), static_cast<int32_t>(name.size()),
                                          static_cast<double>(n), record.data(), record_length);
    if (error != 0) Fail(static_cast<int16_t>(error));
  }
};

RecordFile Files::OpenRecordFile(std::string_view name, int record_length) {
  if (record_length < 1 || record_length > 32767) Fail(kBadRecordLength);
  SizeOrFail(name);
  auto impl = std::make_unique<PageRecordFile>();
  impl->name = std::string(name);
  impl->record_length = record_length;
  return RecordFile(std::move(impl));
}

// The page is the only one that opens its store: the file is always free.
std::optional<RecordFile> Files::TryOpenRecordFile(std::string_view name, int record_length) {
  return OpenRecordFile(name, record_length);
}

Files::Files(std::string folder) : folder_(std::move(folder)) {}

}  // namespace kelpo
