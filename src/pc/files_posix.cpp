#include "pc/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/disk_files.h"
#include "pc/errors.h"
#include "pc/file_identity.h"
#include "pc/open_files.h"

namespace kelpo {

namespace {

// How the operating system's errors reach the program: the one table. An
// error not listed is a device I/O error, the program's catch-all for a
// disk that misbehaves.
struct OsErrorEntry {
  int os_error;
  int16_t number;
};
constexpr OsErrorEntry kOsErrors[] = {
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {ELOOP, kPathNotFound},
    {EACCES, kPermissionDenied},
    {EPERM, kPermissionDenied},
    {EROFS, kPermissionDenied},  // a write-protected disk
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    {EIO, kDeviceIoError},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {ENAMETOOLONG, kBadFileName},
    {EINVAL, kBadFileName},
    {EISDIR, kPathFileAccessError},
    {ETXTBSY, kPathFileAccessError},
    {EBUSY, kPathFileAccessError},
    {EEXIST, kPathFileAccessError},
    {ENOMEM, kOutOfMemory},
    {ENXIO, kDiskNotReady},
    {ENODEV, kDiskNotReady},
    {ENOMEDIUM, kDiskNotReady},
    {EMEDIUMTYPE, kDiskMediaError},
};

[[noreturn]] void Fail(int16_t number) { throw RunTimeError{number}; }
[[noreturn]] void FailWithErrno(int os_error) { Fail(ErrorNumberFor(os_error)); }

// A bare name in the program's folder: no folder part of its own.
std::string PathInFolder(const std::string& folder, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    Fail(kBadFileName);
  }
  return folder + "/" + std::string(name);
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int OpenOrFail(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailWithErrno(errno);
  return fd;
}

// Opens a file for reading without ever waiting. Only a regular file is one
// the program can read: a folder is not, and a FIFO, a socket or a device in
// a file's place would hold the open or the reads until some other program
// acted, so each is refused as a path/file access error. The file is looked
// at before the open, so that no device is opened at all, and after it, in
// case it was swapped meanwhile; O_NONBLOCK does nothing to a regular file.
// no_follow: a symbolic link is refused too.
int OpenRegularFile(int folder_fd, const std::string& path, bool no_follow) {
  struct stat st {};
  if (::fstatat(folder_fd, path.c_str(), &st, no_follow ? AT_SYMLINK_NOFOLLOW : 0) != 0) FailWithErrno(errno);
  if (!S_ISREG(st.st_mode)) Fail(kPathFileAccessError);
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0);
  int fd;
  do {
    fd = ::openat(folder_fd, path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailWithErrno(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFd(fd);
    Fail(kPathFileAccessError);
  }
  return fd;
}

// Where a record file's name leads: itself, or for a symbolic link the file
// the link points to (its folder and its name there). The program file may
// be a link to the one copy that is counted; that file is replaced in its
// own folder, so the link stays a link. The kernel follows the link once, to
// apply its own rules for links in shared folders; the file opened later is
// checked against that one.
struct RecordTarget {
  std::string folder;
  std::string name;
  std::string path;
  std::optional<struct stat> through_link;  // the file the link led to
};

RecordTarget TargetOf(const std::string& folder, std::string_view name) {
  RecordTarget target{folder, std::string(name), PathInFolder(folder, name), std::nullopt};
  struct stat st {};
  if (::lstat(target.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  if (::stat(target.path.c_str(), &st) != 0) FailWithErrno(errno);
  char* resolved = ::realpath(target.path.c_str(), nullptr);
  if (resolved == nullptr) FailWithErrno(errno);
  target.path = resolved;
  std::free(resolved);
  const size_t slash = target.path.rfind('/');
  target.folder = slash == 0 ? "/" : target.path.substr(0, slash);
  target.name = target.path.substr(slash + 1);
  target.through_link = st;
  return target;
}

// Reads exactly count bytes from offset, fewer only where the file ends.
// Returns how many were read; throws on an error.
size_t ReadAt(int fd, char* out, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(errno);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// Writes all bytes at offset or returns the errno that stopped it (0 when
// all went).
int WriteAllAt(int fd, const char* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(put);
  }
  return 0;
}

// The new contents of a record file: the old ones, lengthened with zeros if
// the record lies past their end, with the record's bytes changed. The old
// file is copied a piece at a time, so a start holds one piece of the
// program in memory and not all of it, and only where it holds data: its
// holes (a file made sparse) stay holes, so the disk is asked for what the
// old file really used. Returns the errno that stopped it (0 when all went).
int CopyWithRecord(int from_fd, int to_fd, off_t record_offset, std::string_view record) {
  constexpr size_t kPieceBytes = 64 * 1024;
  struct stat from {};
  if (::fstat(from_fd, &from) != 0) return errno;
  std::vector<char> piece(kPieceBytes);
  // A file system that cannot tell holes answers with the whole file as data.
  for (off_t at = 0; at < from.st_size;) {
    const off_t data = ::lseek(from_fd, at, SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) break;  // only a hole up to the end
      return errno;
    }
    const off_t hole = ::lseek(from_fd, data, SEEK_HOLE);
    if (hole < 0) return errno;
    for (at = data; at < hole;) {
      const size_t want = static_cast<size_t>(std::min<off_t>(hole - at, static_cast<off_t>(piece.size())));
      const ssize_t got = ::pread(from_fd, piece.data(), want, at);
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) break;
      if (const int error = WriteAllAt(to_fd, piece.data(), static_cast<size_t>(got), at); error != 0) {
        return error;
      }
      at += got;
    }
    at = std::max(at, hole);
  }
  const off_t end = std::max(from.st_size, record_offset + static_cast<off_t>(record.size()));
  if (::ftruncate(to_fd, end) != 0) return errno;
  return WriteAllAt(to_fd, record.data(), record.size(), record_offset);
}

// The temporary file a record write builds the new contents in, beside the
// file it replaces.
std::string TemporaryPrefix(std::string_view name) { return std::string(".").append(name).append(".new-"); }

// Removes the temporary files of writes that were cut short (a start killed
// between making its temporary file and renaming it). Only the holder of the
// folder lock makes them, so under the lock every one found is a leftover.
void RemoveLeftoverTemporaries(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = TemporaryPrefix(name);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::string_view(entry->d_name).starts_with(prefix)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Makes the file a record write builds the new contents in, beside the file
// it replaces, open for reading and writing. Where the file system allows, it
// has no name while it is written (GiveName names it just before the rename),
// so a start killed in the middle of the write leaves nothing behind;
// otherwise (or when named is asked for) it is a named temporary file from
// the start. temp_path is the name it has or will get.
int MakeTemporary(const std::string& folder, std::string_view name, bool named, std::string& temp_path,
                  bool& unnamed) {
  int temp_fd = named ? -1 : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  unnamed = temp_fd >= 0 && ::access("/proc/self/fd", X_OK) == 0;
  if (unnamed) {
    // Only the holder of the folder lock makes temporaries, and it removed
    // every leftover when it opened: the name is free.
    temp_path = folder + "/" + TemporaryPrefix(name) + std::to_string(::getpid());
    return temp_fd;
  }
  CloseFd(temp_fd);
  temp_path = folder + "/" + TemporaryPrefix(name) + "XXXXXX";
  return ::mkostemp(temp_path.data(), O_CLOEXEC);
}

// Flushes the new contents to the disk, so that they are there before they
// take the old file's name; the errno on failure, or the one a test stands
// in for the disk's answer.
int FlushToDisk(int fd, std::optional<int>& fault) {
  if (::fsync(fd) != 0) return errno;
  const int os_error = fault.value_or(0);
  fault.reset();
  return os_error;
}

// Links a file made without a name into the folder; the errno on failure.
int GiveName(int fd, const std::string& path) {
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

int16_t ErrorNumberFor(int os_error) {
  for (const OsErrorEntry& entry : kOsErrors) {
    if (entry.os_error == os_error) return entry.number;
  }
  return kDeviceIoError;
}

// ---------------------------------------------------------------- text files

// A text file read through its file descriptor.
struct PosixTextFile final : DiskTextFile {
  int fd = -1;  // open for as long as the file lives: Close drops it

  ~PosixTextFile() override { CloseFd(fd); }

  size_t ReadSome(char* out, size_t count) override {
    for (;;) {
      const ssize_t got = ::read(fd, out, count);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) FailWithErrno(errno);
    }
  }
};

TextFile Files::OpenTextFile(std::string_view name) {
  auto impl = std::make_unique<PosixTextFile>();
  impl->fd = OpenRegularFile(AT_FDCWD, PathInFolder(folder_, name), false);
  return TextFile(std::move(impl));
}

// -------------------------------------------------------------- record files

// While open, the record file holds an exclusive lock on its folder, so that
// a read, an addition and the write back by one start cannot interleave with
// another start's. The lock is on the folder because the file itself is
// replaced by every write: a lock on the old file would not bind the new one.
struct DiskRecordFile final : RecordFile::Impl {
  std::string folder;
  std::string name;
  std::string path;
  int record_length = 0;
  int folder_fd = -1;  // holds the lock
  int fd = -1;         // the file as it stands, read-only
  std::shared_ptr<RecordWriteSeams> seams;

  ~DiskRecordFile() override {
    CloseFd(fd);
    CloseFd(folder_fd);
  }

  std::string Read(int64_t n, int offset_in_record, int count) override {
    const int64_t offset = RecordOffset(record_length, n, offset_in_record, count);
    std::string bytes(static_cast<size_t>(count), '\0');
    ReadAt(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    return bytes;
  }

  void Write(int64_t n, int offset_in_record, std::string_view bytes) override {
    const int64_t offset =
        RecordOffset(record_length, n, offset_in_record, static_cast<int64_t>(bytes.size()));
    struct stat old_stat {};
    if (::fstat(fd, &old_stat) != 0) FailWithErrno(errno);
    // A write-protected file refuses the write as a write-protected disk
    // does; replacing it whole would otherwise get round its protection.
    // The mode bits are read as well as asked about, since the system lets
    // root write whatever they say.
    const bool write_protected = (old_stat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                                 ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
    if (write_protected) FailWithErrno(EACCES);

    std::string temp_path;
    bool unnamed = false;
    int temp_fd = MakeTemporary(folder, name, seams->named_temporaries, temp_path, unnamed);
    if (temp_fd < 0) FailWithErrno(errno);
    int os_error = seams->write_fault.value_or(0);
    seams->write_fault.reset();
    if (os_error == 0) os_error = CopyWithRecord(fd, temp_fd, static_cast<off_t>(offset), bytes);
    // The new file must be the old one in all but its bytes; where it cannot
    // be (another user's start, an attribute the file system refuses), the
    // write is refused as a write-protected disk refuses it.
    if (os_error == 0 && !CarryIdentity(fd, temp_fd)) os_error = EACCES;
    if (os_error == 0) os_error = FlushToDisk(temp_fd, seams->flush_fault);
    if (os_error == 0 && unnamed) os_error = GiveName(temp_fd, temp_path);
    // The new file is only held for reading once it takes the old one's name:
    // a program file that is open for writing cannot be started (ETXTBSY),
    // and another start may come the moment the rename is done.
    int read_fd = -1;
    if (os_error == 0) {
      read_fd = ::open(temp_path.c_str(), O_RDONLY | O_CLOEXEC);
      if (read_fd < 0) os_error = errno;
    }
    CloseFd(temp_fd);
    if (os_error == 0 && ::rename(temp_path.c_str(), path.c_str()) != 0) os_error = errno;
    if (os_error != 0) {
      ::unlink(temp_path.c_str());
      CloseFd(read_fd);
      FailWithErrno(os_error);
    }
    // The rename is durable once the folder is on disk. A failure here is not
    // reported: the new contents are in place either way.
    ::fsync(folder_fd);
    CloseFd(fd);
    fd = read_fd;
  }
};

std::optional<RecordFile> Files::OpenRecord(std::string_view name, int record_length, bool wait) {
  if (record_length < 1 || record_length > 32767) Fail(kBadRecordLength);
  RecordTarget target = TargetOf(folder_, name);
  auto impl = std::make_unique<DiskRecordFile>();
  impl->folder = std::move(target.folder);
  impl->name = std::move(target.name);
  impl->path = std::move(target.path);
  impl->record_length = record_length;
  impl->seams = seams_;
  impl->folder_fd = OpenOrFail(impl->folder, O_RDONLY | O_DIRECTORY);
  while (::flock(impl->folder_fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) FailWithErrno(errno);
  }
  RemoveLeftoverTemporaries(impl->folder, impl->name);
  impl->fd = OpenRegularFile(impl->folder_fd, impl->name, true);
  if (target.through_link) {
    // The link was pointed elsewhere between the two looks.
    struct stat now {};
    if (::fstat(impl->fd, &now) != 0 || now.st_dev != target.through_link->st_dev ||
        now.st_ino != target.through_link->st_ino) {
      Fail(kPathFileAccessError);
    }
  }
  return RecordFile(std::move(impl));
}

void LetOversizedWritesFail() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kelpo
