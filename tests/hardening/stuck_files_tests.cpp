// Files that would hold a start for ever, and limits that would end it
// without a word: a FIFO, a socket or a device in the place of KELPO.EXE,
// KELPO.DAT or KELPO.ADV; another process that holds the program file; a
// file-size limit below the program's size. Each start ends as its error's
// row says, at once or after its wait, and leaves the record as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "hardening/program_start.h"
#include "pc/exit_codes.h"
#include "support/kelpo_run.h"
#include "support/program_copy.h"

namespace kelpo::testing {
namespace {

using namespace std::chrono_literals;

std::string ErrorReport(int number) {
  return "Error Code:  " + std::to_string(number) + "\nPlease report error(s) to the author.\n";
}

enum class Kind { kFifo, kSocket, kDevice };

// Puts a thing that is no regular file at path.
void MakeAt(const std::filesystem::path& path, Kind kind) {
  std::filesystem::remove(path);
  switch (kind) {
    case Kind::kFifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Kind::kSocket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.string().size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
      break;
    }
    case Kind::kDevice:
      // An endless source: a reader that took it for a file would never end.
      std::filesystem::create_symlink("/dev/zero", path);
      break;
  }
}

struct StuckFile {
  const char* name;
  const char* file;
  Kind kind;
};

class StuckFileTest : public ::testing::TestWithParam<StuckFile> {};

TEST_P(StuckFileTest, StartEndsWithThePathFileAccessError) {
  const StuckFile& attack = GetParam();
  ProgramCopy copy;
  // The program is started from beside the folder, so that KELPO.EXE itself
  // can be the thing in its place.
  const std::filesystem::path folder = copy.Folder() / "run";
  const std::filesystem::path beside = copy.Folder() / "program";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory(beside);
  copy.CopyProgramInto(beside);
  copy.CopyProgramInto(folder);
  std::filesystem::copy_file(DeliveredProgram().parent_path() / "KELPO.DAT", folder / "KELPO.DAT");
  std::filesystem::copy_file(DeliveredProgram().parent_path() / "KELPO.ADV", folder / "KELPO.ADV");
  MakeAt(folder / attack.file, attack.kind);
  const std::filesystem::path out = copy.Folder() / "out.txt";

  ProgramStart start(folder);
  start.program = (beside / "KELPO.EXE").string();
  start.out_file = out;
  const std::optional<int> exit_code = WaitAtMost(Launch(start), 20s);
  ASSERT_TRUE(exit_code.has_value()) << "the start hung on " << attack.file;
  EXPECT_EQ(*exit_code, kExitErrorReport);
  EXPECT_EQ(ReadAll(out), ErrorReport(75));
  // The run is counted before the data files are read.
  if (std::string(attack.file) != "KELPO.EXE") {
    EXPECT_EQ(CountIn(ProgramCopy::Record(folder)), 1);
  }
  EXPECT_EQ(ProgramCopy::Names(folder), (std::set<std::string>{"KELPO.ADV", "KELPO.DAT", "KELPO.EXE"}));
}

INSTANTIATE_TEST_SUITE_P(Attacks, StuckFileTest,
                         ::testing::Values(StuckFile{"ProgramFileFifo", "KELPO.EXE", Kind::kFifo},
                                           StuckFile{"ProgramFileSocket", "KELPO.EXE", Kind::kSocket},
                                           StuckFile{"ProgramFileDevice", "KELPO.EXE", Kind::kDevice},
                                           StuckFile{"JokesFileFifo", "KELPO.DAT", Kind::kFifo},
                                           StuckFile{"JokesFileSocket", "KELPO.DAT", Kind::kSocket},
                                           StuckFile{"JokesFileDevice", "KELPO.DAT", Kind::kDevice},
                                           StuckFile{"MessageFileFifo", "KELPO.ADV", Kind::kFifo},
                                           StuckFile{"MessageFileSocket", "KELPO.ADV", Kind::kSocket},
                                           StuckFile{"MessageFileDevice", "KELPO.ADV", Kind::kDevice}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write over the file-size limit (ulimit -f) is a full disk to the
// program, not the end of the process.
TEST(FileSizeLimitTest, StartBelowTheProgramsSizeReportsDiskFullAndKeepsTheRecord) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  const std::string before = ReadAll(copy.Folder() / "KELPO.EXE");
  const std::filesystem::path out = copy.Folder() / "out.txt";
  ProgramStart start(copy.Folder(), {"-x"});
  start.file_size_limit_bytes = 100 * 1024;
  start.out_file = out;
  const std::optional<int> exit_code = WaitAtMost(Launch(start), 20s);
  EXPECT_EQ(exit_code, kExitErrorReport);
  EXPECT_EQ(ReadAll(out), ErrorReport(61));
  std::filesystem::remove(out);
  EXPECT_TRUE(ReadAll(copy.Folder() / "KELPO.EXE") == before);
  EXPECT_EQ(ProgramCopy::Names(copy.Folder()), std::set<std::string>{"KELPO.EXE"});
}

// Another process holds the program folder as a counting start does.
class FolderHolder {
 public:
  explicit FolderHolder(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~FolderHolder() { LetGo(); }
  void LetGo() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The keys of a start, typed into a pipe.
class KeyPipe {
 public:
  KeyPipe() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  ~KeyPipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  int ReadEnd() const { return ends_[0]; }
  void Type(const std::string& bytes) const {
    EXPECT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

 private:
  int ends_[2] = {-1, -1};
};

struct HeldCase {
  const char* name;
  const char* keys;  // typed while the start waits
  int exit_code;
  const char* output;
};

class HeldProgramFileTest : public ::testing::TestWithParam<HeldCase> {};

// The wait for the holder takes keys: End and Ctrl+C end the start at once.
TEST_P(HeldProgramFileTest, KeyEndsTheWaitWithNothingWritten) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  const std::string before = ReadAll(copy.Folder() / "KELPO.EXE");
  const std::filesystem::path out = copy.Folder() / "out.txt";
  FolderHolder holder(copy.Folder());
  KeyPipe keys;
  ProgramStart start(copy.Folder(), {"-x"});
  start.keys_fd = keys.ReadEnd();
  start.out_file = out;
  const pid_t pid = Launch(start);
  std::this_thread::sleep_for(500ms);
  keys.Type(GetParam().keys);
  EXPECT_EQ(WaitAtMost(pid, 5s), GetParam().exit_code);
  EXPECT_EQ(ReadAll(out), GetParam().output);
  EXPECT_TRUE(ReadAll(copy.Folder() / "KELPO.EXE") == before);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldProgramFileTest,
    // End before the count is read ends with error 5, as in any step of the
    // start before it; Ctrl+C breaks off with no report.
    ::testing::Values(HeldCase{"End", "\x1b[F", kExitErrorReport,
                               "Error Code:  5\nPlease report error(s) to the author.\n"},
                      HeldCase{"CtrlC", "\x03", kExitInterrupted, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldProgramFileTest, HolderThatLetsGoInTimeLetsTheStartCount) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  FolderHolder holder(copy.Folder());
  const pid_t pid = Launch(ProgramStart(copy.Folder(), {"-x"}));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), 0);
  holder.LetGo();
  EXPECT_EQ(WaitAtMost(pid, 5s), kExitUnknownCommand);
  EXPECT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), 1);
}

TEST(HeldProgramFileTest, StartGivesUpAfterItsWaitWithNothingWritten) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  const std::string before = ReadAll(copy.Folder() / "KELPO.EXE");
  const std::filesystem::path out = copy.Folder() / "out.txt";
  FolderHolder holder(copy.Folder());
  const auto started = std::chrono::steady_clock::now();
  ProgramStart start(copy.Folder(), {"-x"});
  start.out_file = out;
  const std::optional<int> exit_code = WaitAtMost(Launch(start), 30s);
  // It waited for the holder before it gave up.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 9s);
  EXPECT_EQ(exit_code, kExitErrorReport);
  EXPECT_EQ(ReadAll(out), ErrorReport(75));
  EXPECT_TRUE(ReadAll(copy.Folder() / "KELPO.EXE") == before);
}

// The same wait on the headless backend, in program time.
class HeldProgramFileRunTest : public KelpoRunTest {};

TEST_F(HeldProgramFileRunTest, WaitsTenSecondsOfProgramTimeThenReportsTheError) {
  LayOutProgramFolder(" 41");
  FolderHolder holder(folder_);
  EXPECT_EQ(Run(""), kExitErrorReport);
  EXPECT_EQ(Row(1), "Error Code:  75");
  EXPECT_EQ(Row(2), "Please report error(s) to the author.");
  EXPECT_GE(pc_->clock.ProgramUs(), 10 * kSecondUs);
  EXPECT_LT(pc_->clock.ProgramUs(), 11 * kSecondUs);
  EXPECT_EQ(Record(), RecordHolding(" 41"));
}

TEST_F(HeldProgramFileRunTest, EndKeyEndsTheWait) {
  LayOutProgramFolder(" 41");
  FolderHolder holder(folder_);
  backend_.PressAt(2 * kSecondUs, kEndKey);
  EXPECT_EQ(Run(""), kExitErrorReport);
  EXPECT_EQ(Row(1), "Error Code:  5");
  EXPECT_LT(pc_->clock.ProgramUs(), 3 * kSecondUs);
  EXPECT_EQ(Record(), RecordHolding(" 41"));
}

}  // namespace
}  // namespace kelpo::testing
