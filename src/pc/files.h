// Files, opened by bare name in the program's folder (its current directory).
//
// Every failure throws RunTimeError with the number the program's error trap
// knows (file not found 53, permission denied 70, disk full 61 ...); the
// mapping from the operating system's errors is one table, in files.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelpo {

// A text file open for reading. Lines end at LF or CR LF; the end is not part
// of the line. Closed by Close or when the object goes.
class TextFile {
 public:
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;

  bool AtEnd();
  // One line without its line end; reading past the end throws error 62.
  std::string ReadLine();
  void Close();

  // What the file is read and written through (pc/open_files.h).
  struct Impl;

 private:
  friend class Files;
  explicit TextFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A file of fixed-length records, open for reading and writing. Record n
// (from 1) is the record_length bytes at offset (n - 1) * record_length;
// bytes beyond the end of the file read as zero. Writing replaces the file
// whole (new contents to a temporary file in the same folder, flushed, renamed
// over the old one), so a crash leaves the old contents or the new ones,
// never a torn file; this also works for a program file that is running.
// The holes of a sparse file stay holes in the new one. The
// new file keeps the old one's owner, group, mode and extended attributes,
// or the write is refused (error 70); it is a new inode, so hard links to the
// old file keep the old contents. A symbolic link is followed: the file it
// points to is replaced, in its own folder. Opens from one process exclude
// each other until Close, so starts at the same moment each see the other's
// write.
class RecordFile {
 public:
  ~RecordFile();
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;

  // The bytes [offset, offset + count) of record n: zero where the file ends.
  std::string ReadRecord(int64_t n, int offset_in_record, int count);
  // Writes bytes at offset_in_record within record n; nothing else changes.
  void WriteRecord(int64_t n, int offset_in_record, std::string_view bytes);
  void Close();

  // What the file is read and written through (pc/open_files.h).
  struct Impl;

 private:
  friend class Files;
  explicit RecordFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// What a test makes record writes meet in place of the disk's own answers.
struct RecordWriteSeams {
  std::optional<int> write_fault;  // the next write of new contents fails with this errno
  std::optional<int> flush_fault;  // the next flush of them to the disk fails with this errno
  bool named_temporaries = false;  // new contents are built in a file named from the start
};

class Files {
 public:
  // Files are looked up in folder ("." for the current directory).
  explicit Files(std::string folder = ".");

  // Only a regular file opens: a folder, FIFO, socket or device in its
  // place is error 75, found without waiting.
  TextFile OpenTextFile(std::string_view name);
  // Waits while another holder has the file open.
  RecordFile OpenRecordFile(std::string_view name, int record_length);
  // Nothing, at once, while another holder has the file open.
  std::optional<RecordFile> TryOpenRecordFile(std::string_view name, int record_length);

  const std::string& Folder() const { return folder_; }

  // For tests, shared by the record files opened before or after, also when
  // they outlive this object. The next write of a record file fails as if
  // the operating system had answered with this errno (EROFS, ENOSPC ...).
  void InjectWriteFault(int os_error) { seams_->write_fault = os_error; }
  // The next flush of a record file's new contents to the disk fails with
  // this errno, as a disk that lost them answers (EIO).
  void InjectFlushFault(int os_error) { seams_->flush_fault = os_error; }
  // Record writes build their new contents in a temporary file named from
  // the start, as on the file systems that cannot make one without a name
  // (some network and FUSE file systems).
  void UseNamedTemporaryFiles() { seams_->named_temporaries = true; }

 private:
  std::optional<RecordFile> OpenRecord(std::string_view name, int record_length, bool wait);

  std::string folder_;
  std::shared_ptr<RecordWriteSeams> seams_ = std::make_shared<RecordWriteSeams>();
};

// The error number for an operating-system error (errno), from the one table.
int16_t ErrorNumberFor(int os_error);

// A write beyond the file-size limit (ulimit -f) fails with EFBIG, a disk
// full to the program, instead of ending the process. Once, at the start.
void LetOversizedWritesFail();

}  // namespace kelpo
