// The usage record inside the real KELPO.EXE under faults: starts killed at
// random moments, a full disk, a read-only disk, many starts at once. Each
// leaves a program that runs, the bytes outside the record as delivered, no
// stray file, and a count that never goes backward nor skips a start.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "pc/exit_codes.h"
#include "pc/files.h"
#include "support/program_copy.h"

namespace kelpo::testing {
namespace {

// The bytes a copy of the program must keep outside its record.
void ExpectSameOutsideRecord(const std::string& delivered, const std::string& now) {
  ASSERT_EQ(now.size(), delivered.size());
  EXPECT_TRUE(now.compare(0, kRecordAt, delivered, 0, kRecordAt) == 0);
  EXPECT_TRUE(now.compare(kRecordAt + 10, std::string::npos, delivered, kRecordAt + 10) == 0);
}

TEST(KilledStartTest, NeverTearsTheProgramNorLosesACount) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  const std::string delivered = ReadAll(copy.Folder() / "KELPO.EXE");
  std::mt19937 random(20240309);
  std::uniform_int_distribution<int> delay_us(0, 20'000);
  const char* switches[] = {"-x", "-T"};
  int count = 0;
  int leftovers = 0;
  for (int kill = 0; kill < 200; ++kill) {
    const pid_t pid = ProgramCopy::Start(copy.Folder(), switches[kill % 2]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(pid, SIGKILL);
    ProgramCopy::Wait(pid);

    // The new contents have no name while they are written; they get one
    // only for the moment before the rename, and a kill in that moment leaves
    // a temporary file that the next start removes.
    std::set<std::string> names = ProgramCopy::Names(copy.Folder());
    ASSERT_EQ(names.erase("KELPO.EXE"), 1u) << "after kill " << kill;
    for (const std::string& name : names) {
      ASSERT_TRUE(name.starts_with(".KELPO.EXE.new-")) << name << " after kill " << kill;
      ++leftovers;
    }
    const std::string now = ReadAll(copy.Folder() / "KELPO.EXE");
    ExpectSameOutsideRecord(delivered, now);
    const std::optional<int> found = CountIn(now.substr(kRecordAt, 10));
    ASSERT_TRUE(found.has_value()) << "torn record after kill " << kill;
    // The killed start counted or it did not: never back, never two on.
    ASSERT_TRUE(*found == count || *found == count + 1) << *found << " after " << count;
    count = *found;

    // The file as the kill left it is one that starts and counts on.
    ASSERT_EQ(copy.Run(copy.Folder(), "-x"), kExitUnknownCommand) << "after kill " << kill;
    ASSERT_EQ(copy.Output(), kComplaintOutput);
    ASSERT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), count + 1);
    ++count;
    ASSERT_EQ(ProgramCopy::Names(copy.Folder()), std::set<std::string>{"KELPO.EXE"}) << "after kill " << kill;
  }
  // Most kills land while a start reads, writes or shows; only a rare one can
  // meet the moment between naming and renaming.
  EXPECT_LE(leftovers, 10);
  std::printf("kills that left a temporary file: %d of 200\n", leftovers);
  // Every one of the 200 checked runs was counted, besides some killed ones.
  EXPECT_GE(count, 200);
}

TEST(SimultaneousStartsTest, FiftyStartsCountFifty) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  std::vector<pid_t> starts;
  for (int i = 0; i < 50; ++i) starts.push_back(ProgramCopy::Start(copy.Folder(), "-x"));
  for (const pid_t pid : starts) EXPECT_EQ(ProgramCopy::Wait(pid), kExitUnknownCommand);
  EXPECT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), 50);
  EXPECT_EQ(ProgramCopy::Names(copy.Folder()), std::set<std::string>{"KELPO.EXE"});
}

// The start that counts keeps the new program file open until it closes the
// record; another start in that moment must still be able to run it.
TEST(SimultaneousStartsTest, ProgramWrittenBackCanStartBeforeTheRecordCloses) {
  ProgramCopy copy;
  std::filesystem::copy_file("/bin/true", copy.Folder() / "KELPO.EXE");
  const auto size = static_cast<int64_t>(std::filesystem::file_size(copy.Folder() / "KELPO.EXE"));
  Files files(copy.Folder().string());
  RecordFile record = files.OpenRecordFile("KELPO.EXE", 10);
  // A record past the end: the program itself stays as it was.
  record.WriteRecord(size / 10 + 2, 0, " 1");
  EXPECT_EQ(ProgramCopy::Wait(ProgramCopy::Start(copy.Folder(), nullptr)), 0);
  record.Close();
}

// A small disk of its own for the program, in memory; only root can make one,
// and only where the system lets it.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, size_t bytes) : at_(at) {
    std::filesystem::create_directory(at_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("kelpo-disk", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) refusal_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // Why the system would not mount it.
  const std::string& Refusal() const { return refusal_; }
  bool MakeReadOnly() const {
    return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) ==
           0;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string refusal_;
};

size_t DeliveredSize() { return std::filesystem::file_size(DeliveredProgram()); }

TEST(FullDiskTest, StartEndsWithDiskFullAndKeepsTheRecord) {
  ProgramCopy copy;
  const std::filesystem::path disk_at = copy.Folder() / "disk";
  // Room for the program and a little more, but not for the new copy a write
  // of the record builds beside it.
  SmallDisk disk(disk_at, DeliveredSize() + 256 * 1024);
  if (!disk.Mounted())
    GTEST_SKIP() << "no tmpfs here (" << disk.Refusal() << "): the injected fault stands in";
  copy.CopyProgramInto(disk_at);
  const std::string delivered = ReadAll(disk_at / "KELPO.EXE");
  EXPECT_EQ(copy.Run(disk_at, "-x"), kExitErrorReport);
  EXPECT_EQ(copy.Output(), "Error Code:  61\nPlease report error(s) to the author.\n");
  EXPECT_EQ(ReadAll(disk_at / "KELPO.EXE"), delivered);
  EXPECT_EQ(ProgramCopy::Names(disk_at), std::set<std::string>{"KELPO.EXE"});
}

TEST(ReadOnlyDiskTest, StartExplainsTheWriteProtectedDiskAndKeepsTheRecord) {
  ProgramCopy copy;
  const std::filesystem::path disk_at = copy.Folder() / "disk";
  SmallDisk disk(disk_at, 2 * DeliveredSize());
  if (!disk.Mounted())
    GTEST_SKIP() << "no tmpfs here (" << disk.Refusal() << "): the injected fault stands in";
  copy.CopyProgramInto(disk_at);
  const std::string delivered = ReadAll(disk_at / "KELPO.EXE");
  if (!disk.MakeReadOnly()) GTEST_SKIP() << "cannot make the disk read-only: the injected fault stands in";
  EXPECT_EQ(copy.Run(disk_at, "-x"), kExitFileProblem);
  EXPECT_EQ(copy.Output(), "Can not write data to disk\n-Please do not write protected disk.\n");
  EXPECT_EQ(ReadAll(disk_at / "KELPO.EXE"), delivered);
  EXPECT_EQ(ProgramCopy::Names(disk_at), std::set<std::string>{"KELPO.EXE"});
}

}  // namespace
}  // namespace kelpo::testing
