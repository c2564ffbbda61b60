#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/disk_files.h"
#include "pc/errors.h"
#include "pc/files.h"

namespace kelpo {

namespace {

// How the system's error codes reach the program: the one table. An error
// not listed is a device I/O error, the program's catch-all for a disk that
// misbehaves. A write-protected or full disk answers as it does on Linux.
// The system's answer for a user over the disk quota, which mingw-w64's
// headers lack.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
struct OsErrorEntry {
  DWORD os_error;
  int16_t number;
};
constexpr OsErrorEntry kOsErrors[] = {
    {ERROR_FILE_NOT_FOUND, kFileNotFound},
    {ERROR_PATH_NOT_FOUND, kPathNotFound},
    {ERROR_INVALID_DRIVE, kPathNotFound},
    {ERROR_ACCESS_DENIED, kPermissionDenied},
    {ERROR_WRITE_PROTECT, kPermissionDenied},
    {ERROR_DISK_FULL, kDiskFull},
    {ERROR_HANDLE_DISK_FULL, kDiskFull},
    {kErrorDiskQuotaExceeded, kDiskFull},
    {ERROR_FILE_TOO_LARGE, kDiskFull},
    {ERROR_CRC, kDiskMediaError},
    {ERROR_SECTOR_NOT_FOUND, kDiskMediaError},
    {ERROR_TOO_MANY_OPEN_FILES, kTooManyFiles},
    {ERROR_INVALID_NAME, kBadFileName},
    {ERROR_FILENAME_EXCED_RANGE, kBadFileName},
    {ERROR_SHARING_VIOLATION, kPathFileAccessError},
    {ERROR_LOCK_VIOLATION, kPathFileAccessError},
    {ERROR_FILE_EXISTS, kPathFileAccessError},
    {ERROR_ALREADY_EXISTS, kPathFileAccessError},
    {ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory},
    {ERROR_OUTOFMEMORY, kOutOfMemory},
    {ERROR_NOT_READY, kDiskNotReady},
};

[[noreturn]] void Fail(int16_t number) { throw RunTimeError{number}; }
[[noreturn]] void FailWithError(DWORD os_error) { Fail(ErrorNumberFor(static_cast<int>(os_error))); }

// A handle closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Names are UTF-8 in the program and UTF-16 to the system.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) Fail(kBadFileName);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// A bare name in the program's folder: no folder part of its own, no drive
// and no alternate data stream (both spelt with a colon).
std::wstring PathInFolder(const std::string& folder, std::string_view name) {
  if (name.empty() || name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
    Fail(kBadFileName);
  }
  return Wide(folder + "\\" + std::string(name));
}

// Every handle lets the others read, write, rename and remove the file:
// a record write moves the file aside while other starts have it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenExisting(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether a name in a folder is one of the devices every folder has (CON,
// NUL, COM1, NUL.TXT ...): the system's full path for it is the device's.
bool IsDeviceName(const std::wstring& path) {
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

// Opens a file for reading without ever waiting. Only a file on a disk is
// one the program can read: a folder is not, and a device (CON, a serial
// port) would hold the reads until someone acted, so each is refused as a
// path/file access error.
Handle OpenRegularFile(const std::wstring& path) {
  if (IsDeviceName(path)) Fail(kPathFileAccessError);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Fail(kPathFileAccessError);
  }
  Handle file(OpenExisting(path, GENERIC_READ));
  if (!file.valid()) FailWithError(GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) Fail(kPathFileAccessError);
  return file;
}

// Where a read or write at offset + done goes, for ReadFile and WriteFile.
OVERLAPPED PositionAt(int64_t offset, size_t done) {
  OVERLAPPED at{};
  const uint64_t position = static_cast<uint64_t>(offset) + done;
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  return at;
}

// One call reads or writes at most a MiB of what is left.
DWORD PieceBytes(size_t left) { return static_cast<DWORD>(std::min<size_t>(left, 1 << 20)); }

// Reads up to count bytes from offset; how many, fewer only where the file
// ends; the error code that stopped it in os_error.
size_t ReadAt(HANDLE file, char* out, size_t count, int64_t offset, DWORD& os_error) {
  size_t done = 0;
  os_error = 0;
  while (done < count) {
    OVERLAPPED at = PositionAt(offset, done);
    DWORD got = 0;
    if (!ReadFile(file, out + done, PieceBytes(count - done), &got, &at)) {
      if (GetLastError() != ERROR_HANDLE_EOF) os_error = GetLastError();
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Writes all bytes at offset, or returns the error code that stopped it.
DWORD WriteAt(HANDLE file, const char* bytes, size_t count, int64_t offset) {
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at = PositionAt(offset, done);
    DWORD put = 0;
    if (!WriteFile(file, bytes + done, PieceBytes(count - done), &put, &at)) return GetLastError();
    done += put;
  }
  return 0;
}

// The new contents of a record file: the old ones, lengthened with zeros if
// the record lies past their end, with the record's bytes changed, copied a
// piece at a time. Returns the error code that stopped it (0 when all went).
DWORD CopyWithRecord(HANDLE from, HANDLE to, int64_t record_offset, std::string_view record) {
  constexpr size_t kPieceBytes = 64 * 1024;
  std::vector<char> piece(kPieceBytes);
  int64_t copied = 0;
  for (;;) {
    DWORD os_error = 0;
    const size_t got = ReadAt(from, piece.data(), piece.size(), copied, os_error);
    if (os_error != 0) return os_error;
    if (got == 0) break;
    if (const DWORD error = WriteAt(to, piece.data(), got, copied); error != 0) return error;
    copied += static_cast<int64_t>(got);
  }
  const int64_t end = record_offset + static_cast<int64_t>(record.size());
  if (end > copied) {
    LARGE_INTEGER size{};
    size.QuadPart = end;
    if (!SetFilePointerEx(to, size, nullptr, FILE_BEGIN) || !SetEndOfFile(to)) return GetLastError();
  }
  return WriteAt(to, record.data(), record.size(), record_offset);
}

// Starts exclude each other by a lock on the record file, far beyond any
// byte of it: a lock on Windows keeps every other handle from the bytes it
// covers, and the file's own must stay readable (the program runs from it).
constexpr uint64_t kLockOffset = uint64_t{1} << 62;

// Takes the lock, waiting for its holder when wait is set. False when it is
// held and wait is not set, or on an error (in os_error).
bool Lock(HANDLE file, bool wait, DWORD& os_error) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kLockOffset);
  at.OffsetHigh = static_cast<DWORD>(kLockOffset >> 32);
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  os_error = 0;
  if (LockFileEx(file, flags, 0, 1, 0, &at)) return true;
  if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) os_error = GetLastError();
  return false;
}

// Whether two handles are the same file.
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

// The files a record write leaves beside the one it replaces: the new
// contents while they are built, and the old file moved aside when it could
// not be replaced in place (a running program: Windows lets it be renamed,
// never written or removed). The old copies are numbered in the order they
// were moved aside.
std::wstring NewContentsPath(const std::string& folder, std::string_view name) {
  return Wide(folder + "\\." + std::string(name) + ".new");
}
std::string OldCopyPrefix(std::string_view name) { return "." + std::string(name) + ".old-"; }

// The numbers of the old copies in the folder, lowest first.
std::vector<int> OldCopies(const std::string& folder, std::string_view name) {
  std::vector<int> numbers;
  const std::string prefix = OldCopyPrefix(name);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(Wide(folder + "\\" + prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return numbers;
  do {
    const int size = WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, nullptr, 0, nullptr, nullptr);
    std::string entry(static_cast<size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, entry.data(), size, nullptr, nullptr);
    entry.resize(entry.find('\0'));
    const std::string digits = entry.substr(std::min(entry.size(), prefix.size()));
    if (entry.starts_with(prefix) && !digits.empty() && digits.size() < 9 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      numbers.push_back(std::stoi(digits));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::wstring OldCopyPath(const std::string& folder, std::string_view name, int number) {
  return Wide(folder + "\\" + OldCopyPrefix(name) + std::to_string(number));
}

constexpr DWORD kMoveDurably = MOVEFILE_WRITE_THROUGH;

// A start killed between moving the old file aside and moving the new one
// in leaves no file under the name, the old one beside it. Under the old
// copy's lock (its holder may be in the middle of that move) the old file
// takes its name back; the new contents are removed with the leftovers.
void PutBackOldCopy(const std::string& folder, std::string_view name, const std::wstring& path) {
  const std::vector<int> old_copies = OldCopies(folder, name);
  if (old_copies.empty()) return;
  const std::wstring latest = OldCopyPath(folder, name, old_copies.back());
  const Handle old_copy(OpenExisting(latest, GENERIC_READ));
  DWORD os_error = 0;
  if (!old_copy.valid() || !Lock(old_copy.get(), true, os_error)) return;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
    MoveFileExW(latest.c_str(), path.c_str(), kMoveDurably);
  }
}

// A file open for reading by a record file, with the lock held.
struct LockedFile {
  Handle file;
  bool held = false;  // false: another holder has it (TryOpenRecordFile)
};

// Opens the file at path and takes its lock. A holder that replaced the
// file while this one waited leaves the lock on the old file behind: the
// file at path is looked at again and the lock taken anew on it.
// A file not found may be one a holder is moving in this moment, or one a
// killed start left aside: both are waited for or put back.
LockedFile OpenLocked(const std::string& folder, std::string_view name, const std::wstring& path, bool wait) {
  for (;;) {
    LockedFile locked{Handle(OpenExisting(path, GENERIC_READ)), false};
    if (!locked.file.valid()) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND || OldCopies(folder, name).empty()) FailWithError(error);
      PutBackOldCopy(folder, name, path);
      continue;
    }
    // A device in the file's place (NUL, CON) is no file of records.
    if (GetFileType(locked.file.get()) != FILE_TYPE_DISK) Fail(kPathFileAccessError);
    DWORD os_error = 0;
    if (!Lock(locked.file.get(), wait, os_error)) {
      if (os_error != 0) FailWithError(os_error);
      return locked;
    }
    const Handle now(OpenExisting(path, GENERIC_READ));
    if (now.valid() && SameFile(now.get(), locked.file.get())) {
      locked.held = true;
      return locked;
    }
  }
}

// Removes what writes that were cut short left behind, and the old copies
// whose programs have ended (a running one cannot be removed and waits for
// a later start). Only the lock holder makes these files.
void RemoveLeftovers(const std::string& folder, std::string_view name) {
  DeleteFileW(NewContentsPath(folder, name).c_str());
  for (const int number : OldCopies(folder, name)) DeleteFileW(OldCopyPath(folder, name, number).c_str());
}

// While open, the record file holds the lock on the file under its name;
// each write hands it on to the new file before that takes the name.
struct WindowsRecordFile final : RecordFile::Impl {
  std::string folder;
  std::string name;
  std::wstring path;
  int record_length = 0;
  Handle file;  // the file as it stands, read-only, locked
  std::shared_ptr<RecordWriteSeams> seams;

  std::string Read(int64_t n, int offset_in_record, int count) override {
    const int64_t offset = RecordOffset(record_length, n, offset_in_record, count);
    std::string bytes(static_cast<size_t>(count), '\0');
    DWORD os_error = 0;
    ReadAt(file.get(), bytes.data(), bytes.size(), offset, os_error);
    if (os_error != 0) FailWithError(os_error);
    return bytes;
  }

  void Write(int64_t n, int offset_in_record, std::string_view bytes) override {
    const int64_t offset =
        RecordOffset(record_length, n, offset_in_record, static_cast<int64_t>(bytes.size()));
    BY_HANDLE_FILE_INFORMATION old_info{};
    if (!GetFileInformationByHandle(file.get(), &old_info)) FailWithError(GetLastError());
    // A read-only file refuses the write as a write-protected disk does;
    // replacing it whole would otherwise get round its protection.
    if ((old_info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) FailWithError(ERROR_ACCESS_DENIED);

    const std::wstring new_path = NewContentsPath(folder, name);
    // The new file has the old one's attributes (hidden, system, archive).
    const DWORD attributes =
        old_info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    Handle writer(CreateFileW(new_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, nullptr));
    if (!writer.valid()) FailWithError(GetLastError());
    DWORD os_error = static_cast<DWORD>(seams->write_fault.value_or(0));
    seams->write_fault.reset();
    if (os_error == 0) os_error = CopyWithRecord(file.get(), writer.get(), offset, bytes);
    if (os_error == 0 && !FlushFileBuffers(writer.get())) os_error = GetLastError();
    if (os_error == 0) os_error = static_cast<DWORD>(seams->flush_fault.value_or(0));
    seams->flush_fault.reset();
    // The new file is held for reading, with the lock, before it takes the
    // name: a start that opens it the moment it does waits for this one.
    // It is not held for writing: a program file open for writing cannot
    // be started.
    Handle reader;
    if (os_error == 0) {
      reader = Handle(OpenExisting(new_path, GENERIC_READ));
      if (!reader.valid()) os_error = GetLastError();
    }
    if (os_error == 0 && !Lock(reader.get(), false, os_error) && os_error == 0)
      os_error = ERROR_LOCK_VIOLATION;
    writer.Reset();
    std::wstring aside;
    if (os_error == 0) os_error = TakeName(new_path, aside);
    if (os_error != 0) {
      reader.Reset();
      DeleteFileW(new_path.c_str());
      FailWithError(os_error);
    }
    file = std::move(reader);
    // Gone once the starts that wait on it let go of it; a running
    // program's file stays until a start after its end.
    if (!aside.empty()) DeleteFileW(aside.c_str());
  }

  // Gives the new contents the record file's name; the error code on
  // failure, the old file in place. An open file cannot be replaced in
  // place on Windows (this one is, by this start and those waiting for it,
  // and by the program itself when it is the program's file) but can be
  // moved aside: the new contents take its name a moment later. aside is
  // where the old file went.
  DWORD TakeName(const std::wstring& new_path, std::wstring& aside) {
    if (MoveFileExW(new_path.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | kMoveDurably)) return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return error;
    const std::vector<int> old_copies = OldCopies(folder, name);
    aside = OldCopyPath(folder, name, old_copies.empty() ? 1 : old_copies.back() + 1);
    if (!MoveFileExW(path.c_str(), aside.c_str(), kMoveDurably)) return GetLastError();
    if (MoveFileExW(new_path.c_str(), path.c_str(), kMoveDurably)) return 0;
    const DWORD move_error = GetLastError();
    MoveFileExW(aside.c_str(), path.c_str(), kMoveDurably);
    aside.clear();
    return move_error;
  }
};

// A text file read through its handle.
struct WindowsTextFile final : DiskTextFile {
  Handle file;  // open for as long as the file lives: Close drops it

  size_t ReadSome(char* out, size_t count) override {
    DWORD got = 0;
    if (!ReadFile(file.get(), out, static_cast<DWORD>(count), &got, nullptr) &&
        GetLastError() != ERROR_HANDLE_EOF) {
      FailWithError(GetLastError());
    }
    return got;
  }
};

}  // namespace

int16_t ErrorNumberFor(int os_error) {
  for (const OsErrorEntry& entry : kOsErrors) {
    if (entry.os_error == static_cast<DWORD>(os_error)) return entry.number;
  }
  return kDeviceIoError;
}

TextFile Files::OpenTextFile(std::string_view name) {
  auto impl = std::make_unique<WindowsTextFile>();
  impl->file = OpenRegularFile(PathInFolder(folder_, name));
  return TextFile(std::move(impl));
}

std::optional<RecordFile> Files::OpenRecord(std::string_view name, int record_length, bool wait) {
  if (record_length < 1 || record_length > 32767) Fail(kBadRecordLength);
  auto impl = std::make_unique<WindowsRecordFile>();
  impl->folder = folder_;
  impl->name = std::string(name);
  impl->path = PathInFolder(folder_, name);
  impl->record_length = record_length;
  impl->seams = seams_;
  const DWORD attributes = GetFileAttributesW(impl->path.c_str());
  if (IsDeviceName(impl->path) ||
      (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
    Fail(kPathFileAccessError);
  }
  LockedFile locked = OpenLocked(impl->folder, impl->name, impl->path, wait);
  if (!locked.held) return std::nullopt;
  impl->file = std::move(locked.file);
  RemoveLeftovers(impl->folder, impl->name);
  return RecordFile(std::move(impl));
}

// Windows has no file-size limit that ends a process: a write too large
// for the disk fails as a full disk.
void LetOversizedWritesFail() {}

}  // namespace kelpo
