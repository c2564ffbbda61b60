#include "pc/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/errors.h"

namespace kelpo {
namespace {

using std::string_literals::operator""s;

// A fresh folder per test, removed with everything in it afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kelpo-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const std::string& name : Names()) std::remove((folder_ + "/" + name).c_str());
    ::rmdir(folder_.c_str());
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Every entry of the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder_.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }
  std::vector<std::string> Lines(const std::string& bytes) {
    Write("LINES.TXT", bytes);
    TextFile file = Files(folder_).OpenTextFile("LINES.TXT");
    std::vector<std::string> lines;
    while (!file.AtEnd()) lines.push_back(file.ReadLine());
    return lines;
  }

  std::string folder_;
};

int16_t ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

TEST(ErrorNumberFor, MapsTheOperatingSystemsErrors) {
  const std::pair<int, int16_t> cases[] = {
      {ENOENT, kFileNotFound},    {ENOTDIR, kPathNotFound},     {EACCES, kPermissionDenied},
      {EPERM, kPermissionDenied}, {EROFS, kPermissionDenied},   {ENOSPC, kDiskFull},
      {EDQUOT, kDiskFull},        {EIO, kDeviceIoError},        {EMFILE, kTooManyFiles},
      {ENFILE, kTooManyFiles},    {ENAMETOOLONG, kBadFileName}, {EISDIR, kPathFileAccessError},
      {ENOMEM, kOutOfMemory},     {ENXIO, kDiskNotReady},       {EMEDIUMTYPE, kDiskMediaError},
      {EPROTO, kDeviceIoError},  // anything unknown
  };
  for (const auto& [os_error, number] : cases) {
    EXPECT_EQ(ErrorNumberFor(os_error), number) << "errno " << os_error;
  }
}

TEST_F(FilesTest, TextLinesEndAtLfCrLfOrCr) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"final line without end", "one\ntwo", {"one", "two"}},
      {"empty lines kept", "\n\r\n\nx\n", {"", "", "", "x"}},
      {"CR CR LF is an empty line", "a\r\r\nb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"NUL and high bytes are characters", "a\0b\xff\n\0\n"s, {"a\0b\xff"s, "\0"s}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.name;
}

TEST_F(FilesTest, CrLfSplitBetweenTwoReadsIsOneLineEnd) {
  // The reader takes 64 KiB at a time: these lengths put the CR of the second
  // line at byte 65535 and its LF at byte 65536, the start of the next read.
  const std::vector<std::string> expected = {std::string(32767, 'a'), std::string(32766, 'b'), "c", ""};
  EXPECT_EQ(Lines(expected[0] + "\r\n" + expected[1] + "\r\n" + "c\r\n\r\n"), expected);
}

TEST_F(FilesTest, LineLongerThanStringSpaceIsError14) {
  EXPECT_EQ(Lines(std::string(32767, 'x') + "\nend").size(), 2u);
  Write("LONG.TXT", "short\n" + std::string(32768, 'x'));
  TextFile file = Files(folder_).OpenTextFile("LONG.TXT");
  EXPECT_EQ(file.ReadLine(), "short");
  EXPECT_EQ(ErrorOf([&] { file.ReadLine(); }), kOutOfStringSpace);
}

TEST_F(FilesTest, TextFileErrors) {
  Write("ONE.TXT", "only\n");
  ::mkdir(PathOf("SUB").c_str(), 0755);
  Files files(folder_);
  EXPECT_EQ(ErrorOf([&] { files.OpenTextFile("MISSING.DAT"); }), kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenTextFile("SUB"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorOf([&] { files.OpenTextFile("SUB/ONE.TXT"); }), kBadFileName);
  EXPECT_EQ(ErrorOf([&] { files.OpenTextFile(""); }), kBadFileName);
  EXPECT_EQ(ErrorOf([&] { Files(folder_ + "/NOWHERE").OpenTextFile("ONE.TXT"); }), kFileNotFound);

  TextFile file = files.OpenTextFile("ONE.TXT");
  EXPECT_EQ(file.ReadLine(), "only");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(ErrorOf([&] { file.ReadLine(); }), kInputPastEndOfFile);
  file.Close();
  EXPECT_EQ(ErrorOf([&] { file.AtEnd(); }), kBadFileNameOrNumber);
  ::rmdir(PathOf("SUB").c_str());
}

// Runs this test program's one test as the user nobody, which the file's
// permission bits bind where root's never do; gives what the run printed, and
// its exit status. The program is copied to a folder of its own that nobody
// may read, as the build tree may lie where only root can.
int RunTestAsNobody(const std::string& test_name, std::string& output) {
  char pattern[] = "/tmp/kelpo-as-nobody-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return -1;
  const std::string folder = pattern;
  const std::string program = folder + "/files_tests";
  {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::ofstream out(program, std::ios::binary);
    out << in.rdbuf();
  }
  ::chmod(folder.c_str(), 0755);
  ::chmod(program.c_str(), 0755);
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(channel[1], 1);
    ::dup2(channel[1], 2);
    const std::string filter = "--gtest_filter=" + test_name;
    ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program.c_str(),
             filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(channel[1]);
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::remove(program.c_str());
  ::rmdir(folder.c_str());
  return status;
}

TEST_F(FilesTest, UnreadableTextFileIsPermissionDenied) {
  if (::geteuid() == 0) {
    // Root reads any file: the test runs again as a user who cannot.
    std::string output;
    const int status = RunTestAsNobody("FilesTest.UnreadableTextFileIsPermissionDenied", output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    return;
  }
  Write("SECRET.TXT", "x\n");
  ::chmod(PathOf("SECRET.TXT").c_str(), 0);
  EXPECT_EQ(ErrorOf([&] { Files(folder_).OpenTextFile("SECRET.TXT"); }), kPermissionDenied);
}

TEST_F(FilesTest, RecordBytesPastTheEndReadAsZero) {
  Write("REC.BIN", "0123456789abcde");
  RecordFile file = Files(folder_).OpenRecordFile("REC.BIN", 10);
  EXPECT_EQ(file.ReadRecord(1, 2, 3), "234");
  EXPECT_EQ(file.ReadRecord(2, 3, 4), "de\0\0"s);
  EXPECT_EQ(file.ReadRecord(12000, 0, 10), std::string(10, '\0'));
}

TEST_F(FilesTest, WriteChangesOnlyTheRecordsBytes) {
  const std::string before = "0123456789abcdefghijklmnopqrstuvwxyz";
  Write("REC.BIN", before);
  RecordFile file = Files(folder_).OpenRecordFile("REC.BIN", 10);
  file.WriteRecord(2, 3, "XYZ");
  std::string expected = before;
  expected.replace(13, 3, "XYZ");
  EXPECT_EQ(Contents("REC.BIN"), expected);
  // The open file reads what was written, also after a second write.
  file.WriteRecord(1, 0, "!");
  EXPECT_EQ(file.ReadRecord(2, 2, 5), "cXYZg");
  EXPECT_EQ(file.ReadRecord(1, 0, 2), "!1");
}

TEST_F(FilesTest, WritePastTheEndLengthensTheFileWithZeros) {
  Write("SHORT.BIN", "abcde");
  RecordFile file = Files(folder_).OpenRecordFile("SHORT.BIN", 10);
  file.WriteRecord(3, 0, "\x02\0 1"s);
  file.Close();
  EXPECT_EQ(Contents("SHORT.BIN"), "abcde" + std::string(15, '\0') + "\x02\0 1"s);
}

// A file with holes (made sparse, as a copy with --sparse or a truncate
// makes one) is written back with its holes: the disk holds its data, not
// the gigabytes it counts. Data after a hole, and the record inside one,
// land where they were.
TEST_F(FilesTest, WriteKeepsTheHolesOfASparseFile) {
  constexpr off_t kCountedBytes = 256 << 20;
  constexpr off_t kDataAt = 128 << 20;
  Write("PROG.EXE", "MZ head");
  {
    const int fd = ::open(PathOf("PROG.EXE").c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, "tail", 4, kDataAt), 4);
    ASSERT_EQ(::ftruncate(fd, kCountedBytes), 0);
    ::close(fd);
  }
  RecordFile file = Files(folder_).OpenRecordFile("PROG.EXE", 10);
  file.WriteRecord(1'000'001, 0, "RECORD");
  file.Close();

  struct stat written {};
  ASSERT_EQ(::stat(PathOf("PROG.EXE").c_str(), &written), 0);
  EXPECT_EQ(written.st_size, kCountedBytes);
  EXPECT_LT(written.st_blocks * 512, 1 << 20) << "the holes were written out as zeros";
  const auto bytes_at = [this](off_t at, size_t count) {
    std::string bytes(count, '?');
    std::ifstream in(PathOf("PROG.EXE"), std::ios::binary);
    in.seekg(at);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
  };
  EXPECT_EQ(bytes_at(0, 8), "MZ head"s + '\0');
  EXPECT_EQ(bytes_at(kDataAt - 1, 6), "\0tail\0"s);
  EXPECT_EQ(bytes_at(10'000'000 - 1, 8), "\0RECORD\0"s);
  EXPECT_EQ(bytes_at(kCountedBytes - 4, 4), std::string(4, '\0'));
}

// The other side: a file without holes keeps every byte, zeros included,
// also past the end where the record lengthens it.
TEST_F(FilesTest, WriteKeepsTheZerosOfAWholeFile) {
  const std::string before = "ab" + std::string(70'000, '\0') + "cd" + std::string(70'000, '\0');
  Write("PROG.EXE", before);
  RecordFile file = Files(folder_).OpenRecordFile("PROG.EXE", 10);
  file.WriteRecord(14'002, 0, "RECORD");
  file.Close();
  EXPECT_EQ(Contents("PROG.EXE"), before + std::string(6, '\0') + "RECORD");
}

TEST_F(FilesTest, WriteKeepsTheFilesModeAndLeavesNoOtherFile) {
  Write("PROG.EXE", std::string(200, 'p'));
  ::chmod(PathOf("PROG.EXE").c_str(), 0751);
  RecordFile file = Files(folder_).OpenRecordFile("PROG.EXE", 10);
  file.WriteRecord(5, 0, "ok");
  file.Close();
  struct stat st {};
  ASSERT_EQ(::stat(PathOf("PROG.EXE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(Names(), std::vector<std::string>{"PROG.EXE"});
}

// A write refused while the new contents are written, or while they are
// flushed to the disk before they take the file's name: the old file stays
// whole and nothing is left beside it. Both with a temporary file that has
// no name until the rename and with the named one that file systems without
// unnamed files get.
TEST_F(FilesTest, RefusedWriteLeavesTheFileAsItWasAndNoTemporaryFile) {
  enum class Step { kWrite, kFlush };
  const struct {
    Step step;
    int os_error;
    int16_t number;
  } cases[] = {{Step::kWrite, EROFS, kPermissionDenied}, {Step::kWrite, EACCES, kPermissionDenied},
               {Step::kWrite, ENOSPC, kDiskFull},        {Step::kWrite, EIO, kDeviceIoError},
               {Step::kFlush, EIO, kDeviceIoError},      {Step::kFlush, ENOSPC, kDiskFull}};
  const std::string before = "the old record stays";
  for (const bool named : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(named ? "named" : "unnamed") +
                               (c.step == Step::kFlush ? " flush " : " write ") + std::to_string(c.os_error);
      Write("PROG.EXE", before);
      Files files(folder_);
      if (named) files.UseNamedTemporaryFiles();
      RecordFile file = files.OpenRecordFile("PROG.EXE", 10);
      (c.step == Step::kFlush ? files.InjectFlushFault(c.os_error) : files.InjectWriteFault(c.os_error));
      EXPECT_EQ(ErrorOf([&] { file.WriteRecord(1, 0, "new"); }), c.number) << what;
      EXPECT_EQ(Contents("PROG.EXE"), before) << what;
      EXPECT_EQ(Names(), std::vector<std::string>{"PROG.EXE"}) << what;
      // The fault was for one write only.
      file.WriteRecord(1, 0, "new");
      EXPECT_EQ(Contents("PROG.EXE").substr(0, 3), "new") << what;
      EXPECT_EQ(Names(), std::vector<std::string>{"PROG.EXE"}) << what;
    }
  }
}

// A write-protected program file is refused like a write-protected disk,
// also for root, whom the system would let write it.
TEST_F(FilesTest, WriteProtectedFileRefusesTheWriteAndStaysAsItWas) {
  const std::string before = "the old record stays";
  Write("PROG.EXE", before);
  ::chmod(PathOf("PROG.EXE").c_str(), 0555);
  RecordFile file = Files(folder_).OpenRecordFile("PROG.EXE", 10);
  EXPECT_EQ(ErrorOf([&] { file.WriteRecord(1, 0, "new"); }), kPermissionDenied);
  file.Close();
  EXPECT_EQ(Contents("PROG.EXE"), before);
  EXPECT_EQ(Names(), std::vector<std::string>{"PROG.EXE"});
  struct stat st {};
  ASSERT_EQ(::stat(PathOf("PROG.EXE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0555u);
}

TEST_F(FilesTest, LeftoverOfAWriteCutShortIsRemovedAtTheNextOpen) {
  Write("PROG.EXE", "old");
  Write(".PROG.EXE.new-a1b2c3", "half written");
  Write(".OTHER.EXE.new-a1b2c3", "not ours");
  RecordFile file = Files(folder_).OpenRecordFile("PROG.EXE", 10);
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".OTHER.EXE.new-a1b2c3", "PROG.EXE"}));
  EXPECT_EQ(file.ReadRecord(1, 0, 3), "old");
}

// A FIFO, a socket or a device where a file should be is refused at once:
// opening or reading it would wait for another program.
TEST_F(FilesTest, NoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(PathOf("FIFO").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", PathOf("SOCKET").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
  ASSERT_EQ(::symlink("/dev/zero", PathOf("DEVICE").c_str()), 0);
  Files files(folder_);
  for (const char* name : {"FIFO", "SOCKET", "DEVICE"}) {
    EXPECT_EQ(ErrorOf([&] { files.OpenTextFile(name); }), kPathFileAccessError) << name;
    EXPECT_EQ(ErrorOf([&] { files.OpenRecordFile(name, 10); }), kPathFileAccessError) << name;
  }
}

TEST_F(FilesTest, TryOpenGivesNothingWhileAnotherHoldsTheFile) {
  Write("REC.BIN", "x");
  Files files(folder_);
  RecordFile holder = files.OpenRecordFile("REC.BIN", 10);
  EXPECT_FALSE(files.TryOpenRecordFile("REC.BIN", 10).has_value());
  holder.Close();
  std::optional<RecordFile> file = files.TryOpenRecordFile("REC.BIN", 10);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->ReadRecord(1, 0, 1), "x");
}

TEST_F(FilesTest, RecordFileErrors) {
  Write("REC.BIN", "x");
  Files files(folder_);
  EXPECT_EQ(ErrorOf([&] { files.OpenRecordFile("MISSING.EXE", 10); }), kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenRecordFile("REC.BIN", 0); }), kBadRecordLength);
  RecordFile file = files.OpenRecordFile("REC.BIN", 10);
  EXPECT_EQ(ErrorOf([&] { file.ReadRecord(1, 8, 3); }), kBadRecordLength);
  EXPECT_EQ(ErrorOf([&] { file.WriteRecord(1, 0, "elevenbytes"); }), kBadRecordLength);
  EXPECT_EQ(ErrorOf([&] { file.ReadRecord(0, 0, 1); }), kBadFileNameOrNumber);
  file.Close();
  EXPECT_EQ(ErrorOf([&] { file.ReadRecord(1, 0, 1); }), kBadFileNameOrNumber);
  EXPECT_EQ(Contents("REC.BIN"), "x");
}

// A running program's file cannot be opened for writing; replacing it whole
// still works, and the running program goes on unharmed.
TEST_F(FilesTest, RunningProgramsFileCanBeRewritten) {
  {
    std::ifstream in("/bin/sleep", std::ios::binary);
    std::ofstream out(PathOf("SLEEP.EXE"), std::ios::binary);
    out << in.rdbuf();
  }
  ::chmod(PathOf("SLEEP.EXE").c_str(), 0755);
  const std::string program = PathOf("SLEEP.EXE");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until the child runs the copy, so that the file is busy.
  for (int i = 0; i < 500; ++i) {
    const int fd = ::open(program.c_str(), O_WRONLY);
    if (fd < 0 && errno == ETXTBSY) break;
    if (fd >= 0) ::close(fd);
    ::usleep(2000);
  }
  EXPECT_EQ(::open(program.c_str(), O_WRONLY), -1);
  EXPECT_EQ(errno, ETXTBSY);

  RecordFile file = Files(folder_).OpenRecordFile("SLEEP.EXE", 10);
  file.WriteRecord(12000, 0, "\x02\0 1"s);
  file.Close();
  EXPECT_EQ(Contents("SLEEP.EXE").substr(119'990, 4), "\x02\0 1"s);
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

// Starts at the same moment: each opens, reads the count, adds one, writes it
// back and closes. The pause between read and write makes lost counts certain
// if the opens did not exclude each other.
TEST_F(FilesTest, SimultaneousCountsAreEachCountedOnce) {
  Write("COUNT.EXE", std::string(64, 'c'));
  constexpr int kStarts = 20;
  std::vector<pid_t> children;
  for (int i = 0; i < kStarts; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 0;
      try {
        RecordFile file = Files(folder_).OpenRecordFile("COUNT.EXE", 10);
        const int count = std::atoi(file.ReadRecord(2, 0, 8).c_str());
        ::usleep(2000);
        char text[12];
        std::snprintf(text, sizeof text, "%08d", count + 1);
        file.WriteRecord(2, 0, text);
        file.Close();
      } catch (const RunTimeError& e) {
        code = e.number;
      }
      ::_exit(code);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child error " << WEXITSTATUS(status);
  }
  EXPECT_EQ(Contents("COUNT.EXE").substr(10, 8), "00000020");
  EXPECT_EQ(Names(), std::vector<std::string>{"COUNT.EXE"});
}

}  // namespace
}  // namespace kelpo
