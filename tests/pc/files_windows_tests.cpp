// The files on Windows: text files' lines, record files replaced whole, the
// lock that makes starts wait for each other, a running program's own file
// counted, and what a start killed at each step of a write leaves behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc/errors.h"
#include "pc/files.h"
#include "support/temporary_folder.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

class WindowsFilesTest : public ::testing::Test {
 protected:
  ~WindowsFilesTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The number a failing call throws, or 0.
  template <typename Call>
  static int ErrorOf(Call call) {
    try {
      call();
    } catch (const RunTimeError& error) {
      return error.number;
    }
    return 0;
  }
  // Adds one to the count in the first four bytes of record 1, as a start
  // counts itself.
  static void CountOnce(RecordFile& file) {
    const std::string bytes = file.ReadRecord(1, 0, 4);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    ++count;
    file.WriteRecord(1, 0, std::string(reinterpret_cast<const char*>(&count), 4));
  }
  uint32_t CountIn(const std::string& name) const {
    const std::string bytes = Get(name);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), std::min<size_t>(4, bytes.size()));
    return count;
  }

  fs::path folder_ = testing::MakeTemporaryFolder("kelpo-files");
  Files files_{folder_.string()};
};

TEST_F(WindowsFilesTest, TextLinesEndAtLfCrLfOrALoneCr) {
  Put("T.TXT", "one\r\ntwo\nthree\rfour");
  TextFile file = files_.OpenTextFile("T.TXT");
  std::vector<std::string> lines;
  while (!file.AtEnd()) lines.push_back(file.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(ErrorOf([&] { file.ReadLine(); }), kInputPastEndOfFile);
}

TEST_F(WindowsFilesTest, NamesAndPlacesThatAreNoFileAreRefused) {
  fs::create_directory(folder_ / "SUB");
  struct Case {
    const char* name;
    int number;
  };
  for (const Case& c :
       {Case{"MISSING.TXT", kFileNotFound}, Case{"SUB", kPathFileAccessError},
        Case{"SUB\\X.TXT", kBadFileName}, Case{"SUB/X.TXT", kBadFileName}, Case{"C:X.TXT", kBadFileName},
        Case{"", kBadFileName}, Case{"NUL", kPathFileAccessError}, Case{"CON", kPathFileAccessError},
        Case{"NUL.TXT", kPathFileAccessError}, Case{"COM1", kPathFileAccessError}}) {
    EXPECT_EQ(ErrorOf([&] { files_.OpenTextFile(c.name); }), c.number) << c.name;
  }
  for (const char* device : {"NUL", "CON", "SUB"}) {
    EXPECT_EQ(ErrorOf([&] { files_.OpenRecordFile(device, 4); }), kPathFileAccessError) << device;
  }
}

TEST_F(WindowsFilesTest, TheSystemsErrorsMapAsOnLinux) {
  EXPECT_EQ(ErrorNumberFor(ERROR_WRITE_PROTECT), kPermissionDenied);
  EXPECT_EQ(ErrorNumberFor(ERROR_ACCESS_DENIED), kPermissionDenied);
  EXPECT_EQ(ErrorNumberFor(ERROR_DISK_FULL), kDiskFull);
  EXPECT_EQ(ErrorNumberFor(ERROR_HANDLE_DISK_FULL), kDiskFull);
  EXPECT_EQ(ErrorNumberFor(ERROR_FILE_NOT_FOUND), kFileNotFound);
  EXPECT_EQ(ErrorNumberFor(ERROR_GEN_FAILURE), kDeviceIoError);
}

TEST_F(WindowsFilesTest, ARecordWriteChangesItsBytesAndLengthensWithZeros) {
  Put("R.BIN", "abcdefgh");
  {
    RecordFile file = files_.OpenRecordFile("R.BIN", 4);
    file.WriteRecord(1, 1, "XY");
    file.WriteRecord(4, 2, "Z");
    EXPECT_EQ(file.ReadRecord(1, 0, 4), "aXYd");
    EXPECT_EQ(file.ReadRecord(5, 0, 2), std::string(2, '\0'));
  }
  EXPECT_EQ(Get("R.BIN"), std::string("aXYdefgh\0\0\0\0\0\0Z", 15));
  EXPECT_EQ(Names(), std::vector<std::string>{"R.BIN"});
}

// A full or write-protected disk and a read-only file give the program's
// own error numbers, and the old contents stay, with nothing beside them.
TEST_F(WindowsFilesTest, AFailedWriteLeavesTheOldContents) {
  struct Case {
    DWORD os_error;
    int number;
  };
  for (const Case& c : {Case{ERROR_DISK_FULL, kDiskFull}, Case{ERROR_WRITE_PROTECT, kPermissionDenied}}) {
    Put("R.BIN", "abcd");
    RecordFile file = files_.OpenRecordFile("R.BIN", 4);
    files_.InjectWriteFault(static_cast<int>(c.os_error));
    EXPECT_EQ(ErrorOf([&] { file.WriteRecord(1, 0, "XXXX"); }), c.number);
    file.Close();
    EXPECT_EQ(Get("R.BIN"), "abcd");
    EXPECT_EQ(Names(), std::vector<std::string>{"R.BIN"});
  }
  SetFileAttributesW((folder_ / "R.BIN").c_str(), FILE_ATTRIBUTE_READONLY);
  RecordFile file = files_.OpenRecordFile("R.BIN", 4);
  EXPECT_EQ(ErrorOf([&] { file.WriteRecord(1, 0, "XXXX"); }), kPermissionDenied);
  file.Close();
  SetFileAttributesW((folder_ / "R.BIN").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Get("R.BIN"), "abcd");
}

TEST_F(WindowsFilesTest, AnOpenRecordFileKeepsOtherStartsOut) {
  Put("R.BIN", std::string(4, '\0'));
  Files other(folder_.string());
  std::optional<RecordFile> first = files_.TryOpenRecordFile("R.BIN", 4);
  ASSERT_TRUE(first);
  CountOnce(*first);  // the lock goes with the new file
  EXPECT_FALSE(other.TryOpenRecordFile("R.BIN", 4));
  first->Close();
  EXPECT_TRUE(other.TryOpenRecordFile("R.BIN", 4));
}

// Starts at the same moment wait for each other, and each sees the one
// before's count: none is lost.
TEST_F(WindowsFilesTest, ConcurrentStartsEachCountOnce) {
  Put("R.BIN", std::string(4, '\0'));
  constexpr int kStarts = 8;
  constexpr int kCountsEach = 5;
  std::vector<std::thread> starts;
  std::atomic<int> failures = 0;
  for (int i = 0; i < kStarts; ++i) {
    starts.emplace_back([&] {
      Files files(folder_.string());
      for (int j = 0; j < kCountsEach; ++j) {
        try {
          RecordFile file = files.OpenRecordFile("R.BIN", 4);
          CountOnce(file);
        } catch (const RunTimeError& error) {
          ADD_FAILURE() << "error " << error.number;
          ++failures;
        }
      }
    });
  }
  for (std::thread& start : starts) start.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(CountIn("R.BIN"), uint32_t{kStarts * kCountsEach});
  EXPECT_EQ(Names(), std::vector<std::string>{"R.BIN"});
}

// What a start killed at each step of a write leaves, and what the next
// start makes of it: the old count or the new one, never a torn file.
TEST_F(WindowsFilesTest, AStartKilledAtEachStepLeavesTheOldCountOrTheNew) {
  struct Case {
    const char* step;
    std::vector<std::pair<std::string, std::string>> left;  // file, contents
    uint32_t count_after;                                   // one more than what the disk held
  };
  const std::string old_count("\x05\0\0\0", 4);
  const std::string new_count("\x06\0\0\0", 4);
  const Case cases[] = {
      {"new contents half written", {{"R.BIN", old_count}, {".R.BIN.new", "\x06"}}, 6},
      {"new contents written", {{"R.BIN", old_count}, {".R.BIN.new", new_count}}, 6},
      {"old file moved aside", {{".R.BIN.old-1", old_count}, {".R.BIN.new", new_count}}, 6},
      {"new file moved in", {{".R.BIN.old-1", old_count}, {"R.BIN", new_count}}, 7},
      {"an older copy too", {{".R.BIN.old-1", "\x01\0\0\0"}, {".R.BIN.old-2", old_count}}, 6},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    for (const auto& [name, bytes] : c.left) Put(name, bytes);
    {
      RecordFile file = files_.OpenRecordFile("R.BIN", 4);
      CountOnce(file);
    }
    EXPECT_EQ(CountIn("R.BIN"), c.count_after) << c.step;
    EXPECT_EQ(Names(), std::vector<std::string>{"R.BIN"}) << c.step;
  }
}

// The process the tests below start, counting in the folder they give it
// KELPO_COUNT_TIMES times and marking each count done in DONE.LOG; not a
// test of its own.
TEST_F(WindowsFilesTest, CountingProcess) {
  const char* folder = std::getenv("KELPO_COUNT_FOLDER");
  if (folder == nullptr) GTEST_SKIP() << "started by the tests of other processes";
  Files files(folder);
  const int times = std::atoi(std::getenv("KELPO_COUNT_TIMES"));
  for (int i = 0; i < times; ++i) {
    RecordFile file = files.OpenRecordFile("R.BIN", 4);
    CountOnce(file);
    file.Close();
    std::ofstream(fs::path(folder) / "DONE.LOG", std::ios::app | std::ios::binary) << '.';
  }
}

// A copy of this test program counting times in the folder.
PROCESS_INFORMATION StartCounting(const fs::path& folder, int times) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetEnvironmentVariableW(L"KELPO_COUNT_FOLDER", folder.c_str());
  SetEnvironmentVariableW(L"KELPO_COUNT_TIMES", std::to_wstring(times).c_str());
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=WindowsFilesTest.CountingProcess";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const bool ok = CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &started);
  SetEnvironmentVariableW(L"KELPO_COUNT_FOLDER", nullptr);
  EXPECT_TRUE(ok);
  return started;
}

void Finish(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, 60'000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST_F(WindowsFilesTest, StartsInOtherProcessesEachCountOnce) {
  Put("R.BIN", std::string(4, '\0'));
  constexpr int kProcesses = 4;
  constexpr int kCountsEach = 25;
  std::vector<PROCESS_INFORMATION> processes;
  for (int i = 0; i < kProcesses; ++i) processes.push_back(StartCounting(folder_, kCountsEach));
  for (PROCESS_INFORMATION& process : processes) Finish(process);
  EXPECT_EQ(CountIn("R.BIN"), uint32_t{kProcesses * kCountsEach});
  EXPECT_EQ(Get("DONE.LOG").size(), size_t{kProcesses * kCountsEach});
  EXPECT_EQ(Names(), (std::vector<std::string>{"DONE.LOG", "R.BIN"}));
}

// A counting process killed at moments spread over its writes: each time,
// the next start finds the count it had marked done or one more, and the
// rest of the file as it was.
TEST_F(WindowsFilesTest, AProcessKilledMidWriteLeavesTheOldCountOrTheNew) {
  const std::string rest(60, 'r');
  Put("R.BIN", std::string(4, '\0') + rest);
  uint32_t counted = 0;
  for (int kill = 0; kill < 16; ++kill) {
    PROCESS_INFORMATION process = StartCounting(folder_, 100'000);
    // Once it counts, a count takes some milliseconds: the kills fall at
    // moments spread over one.
    const ULONGLONG give_up_ms = GetTickCount64() + 20'000;
    while (Get("DONE.LOG").size() <= counted && GetTickCount64() < give_up_ms) Sleep(1);
    Sleep(static_cast<DWORD>(kill % 8));
    TerminateProcess(process.hProcess, 1);
    Finish(process);
    const size_t done = Get("DONE.LOG").size();
    RecordFile file = files_.OpenRecordFile("R.BIN", 64);
    const std::string bytes = file.ReadRecord(1, 0, 64);
    file.Close();
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_TRUE(count == done || count == done + 1) << "count " << count << ", done " << done;
    EXPECT_GE(count, counted);
    EXPECT_EQ(bytes.substr(4), rest);
    counted = count;
    // What the killed one counted without marking it is marked now.
    Put("DONE.LOG", std::string(count, '.'));
  }
  EXPECT_GE(counted, 16u) << "the counting process did not count";
  EXPECT_EQ(Names(), (std::vector<std::string>{"DONE.LOG", "R.BIN"}));
}

// A running program's file cannot be written nor replaced on Windows: the
// count goes into a new file that takes the name, the running one is moved
// aside, and the first start after it has ended removes it.
TEST_F(WindowsFilesTest, ARunningProgramsOwnFileIsCounted) {
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const fs::path program = folder_ / "HOLD.EXE";
  fs::copy_file(fs::path(system) / "cmd.exe", program);
  // The copy runs until its input ends: a pipe this test holds.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherit, 0));
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION running{};
  std::wstring command = L"\"" + program.wstring() + L"\" /q /k";
  ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &running));
  CloseHandle(read_end);
  const size_t size = fs::file_size(program);

  {
    RecordFile file = files_.OpenRecordFile("HOLD.EXE", 1);
    file.WriteRecord(static_cast<int64_t>(size) + 1, 0, "K");
  }
  EXPECT_EQ(WaitForSingleObject(running.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the program still runs";
  EXPECT_EQ(Get("HOLD.EXE").substr(size), "K");
  EXPECT_EQ(fs::file_size(program), size + 1);

  CloseHandle(write_end);
  WaitForSingleObject(running.hProcess, 10'000);
  CloseHandle(running.hThread);
  CloseHandle(running.hProcess);
  files_.OpenRecordFile("HOLD.EXE", 1).Close();
  EXPECT_EQ(Names(), std::vector<std::string>{"HOLD.EXE"});
}

}  // namespace
}  // namespace kelpo
