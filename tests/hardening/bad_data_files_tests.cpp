// KELPO.DAT and KELPO.ADV as a user's disk may hold them: huge, binary, one
// endless line, NUL bytes, lines ended by CR alone or a last line with no
// end. Each whole run ends as the loading rules say, and reads through a
// fixed buffer: the run's memory does not grow with the file. Huge contents
// come through a named pipe from a writer process, so the test needs no disk
// room for them; a sparse file stands for a huge file of zeros.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/kelpo_run.h"
#include "hardening/memory_use.h"
#include "pc/exit_codes.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELPO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELPO_UNDER_ASAN 1
#endif
#endif

namespace kelpo::testing {
namespace {

constexpr size_t kMiB = 1024 * 1024;

enum class Made {
  kFile,    // the bytes as given
  kSparse,  // a file of `bytes` zeros that takes no disk room
  kPipe,    // the pattern repeated to `bytes`, written into a named pipe
};

struct BadFile {
  const char* name;
  const char* file;  // KELPO.DAT or KELPO.ADV
  Made made;
  std::string pattern;
  size_t bytes;
  int exit_code;
  const char* row1;  // checked when not empty
};

// What the run in the child process ends with, sent back over a pipe.
struct Outcome {
  int exit_code = -1;
  long start_rss_kb = 0;
  char row1[81] = {};
};

// Writes the pattern repeated to bytes into the pipe at path; a reader that
// stops early ends it (the broken pipe).
pid_t StartPipeWriter(const std::string& path, const std::string& pattern, size_t bytes) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::signal(SIGPIPE, SIG_DFL);
  const int fd = ::open(path.c_str(), O_WRONLY);
  std::string chunk;
  while (chunk.size() < 64 * 1024) chunk += pattern;
  for (size_t written = 0; written < bytes;) {
    const size_t count = std::min(chunk.size(), bytes - written);
    const ssize_t put = ::write(fd, chunk.data(), count);
    if (put <= 0) break;
    written += static_cast<size_t>(put);
  }
  ::_exit(0);
}

class BadDataFileTest : public KelpoRunTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void LayOutBadFile() {
    const BadFile& bad = GetParam();
    const std::string path = (folder_ / bad.file).string();
    std::filesystem::remove(path);
    switch (bad.made) {
      case Made::kFile:
        Write(bad.file, bad.pattern);
        break;
      case Made::kSparse:
        ASSERT_EQ(::truncate((Write(bad.file, ""), path.c_str()), static_cast<off_t>(bad.bytes)), 0);
        break;
      case Made::kPipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        writer_ = StartPipeWriter(path, bad.pattern, bad.bytes);
        break;
    }
  }

  // The whole run in a child process, so that its peak memory is its own.
  Outcome RunInChild(long& peak_rss_kb) {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      Outcome outcome;
      outcome.start_rss_kb = CurrentRssKb();
      try {
        outcome.exit_code = RunKelpo(MakePc(""));
        std::snprintf(outcome.row1, sizeof outcome.row1, "%s", Row(1).c_str());
      } catch (const HeadlessLimitReached&) {
        outcome.exit_code = -2;
      }
      [[maybe_unused]] const ssize_t sent = ::write(channel[1], &outcome, sizeof outcome);
      ::_exit(0);
    }
    ::close(channel[1]);
    Outcome outcome;
    EXPECT_EQ(::read(channel[0], &outcome, sizeof outcome), static_cast<ssize_t>(sizeof outcome));
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    peak_rss_kb = usage.ru_maxrss;
    return outcome;
  }

  ~BadDataFileTest() override {
    if (writer_ > 0) {
      ::kill(writer_, SIGKILL);
      ::waitpid(writer_, nullptr, 0);
    }
  }

  pid_t writer_ = -1;
};

TEST_P(BadDataFileTest, EndsAsTheLoadingRulesSayWithinBoundedMemory) {
  const BadFile& bad = GetParam();
  LayOutProgramFolder(" 4");
  LayOutBadFile();
  // Long enough for the show to reach its joke and message pictures.
  backend_.PressAt(100 * kSecondUs, kEndKey);
  long peak_rss_kb = 0;
  const Outcome outcome = RunInChild(peak_rss_kb);
  EXPECT_EQ(outcome.exit_code, bad.exit_code);
  if (*bad.row1 != '\0') {
    EXPECT_STREQ(outcome.row1, bad.row1);
  }
  EXPECT_EQ(Record(), RecordHolding(" 5"));

  const long growth_kb = peak_rss_kb - outcome.start_rss_kb;
  std::printf("%s: %zu bytes, peak %ld KiB, growth during the run %ld KiB\n", bad.name, bad.bytes, peak_rss_kb,
              growth_kb);
#ifndef KELPO_UNDER_ASAN
  // The reader keeps a 64 KiB buffer and one line of at most 32 KiB; a
  // reader that took the file whole would need at least its 100 MiB.
  EXPECT_LT(growth_kb, 48 * 1024);
#endif
}

std::string Coded(const std::string& plain) { return EncodedJokes(plain); }

std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i % 256);
  return bytes;
}

const std::string kError14 = "Error Code:  14";
const std::string kError5 = "Error Code:  5";

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFileTest,
    ::testing::Values(
        BadFile{"HugeJokesFile", "KELPO.DAT", Made::kPipe, Coded("KNOCK KNOCK\nWHO IS THERE\n"), 200 * kMiB,
                kExitNormal, ""},
        BadFile{"HugeJokesFileOfZeros", "KELPO.DAT", Made::kSparse, "", 200 * kMiB, kExitErrorReport,
                kError14.c_str()},
        BadFile{"EndlessJokeLine", "KELPO.DAT", Made::kPipe, Coded("A"), 100 * kMiB, kExitErrorReport,
                kError14.c_str()},
        BadFile{"BinaryJokesFile", "KELPO.DAT", Made::kFile, AllByteValues(), 4096, kExitErrorReport,
                kError5.c_str()},
        BadFile{"NulInAJokeLine", "KELPO.DAT", Made::kFile, Coded("KNOCK") + '\0' + Coded("KNOCK\nWHO\n"), 16,
                kExitErrorReport, kError5.c_str()},
        BadFile{"JokesEndedByCrAlone", "KELPO.DAT", Made::kFile, Coded("KNOCK") + '\r' + Coded("WHO") + '\r', 10,
                kExitNormal, ""},
        BadFile{"JokesWithNoLastLineEnd", "KELPO.DAT", Made::kFile, Coded("KNOCK\nWHO"), 9, kExitNormal, ""},
        BadFile{"HugeMessageFileOfComments", "KELPO.ADV", Made::kPipe, "| a comment line of some length\n",
                200 * kMiB, kExitNormal, ""},
        BadFile{"HugeMessageFileOfZeros", "KELPO.ADV", Made::kSparse, "", 200 * kMiB, kExitErrorReport,
                kError14.c_str()},
        BadFile{"EndlessMessageLine", "KELPO.ADV", Made::kPipe, "A", 100 * kMiB, kExitErrorReport,
                kError14.c_str()},
        BadFile{"BinaryMessageFile", "KELPO.ADV", Made::kFile, AllByteValues(), 4096, kExitNormal, ""},
        BadFile{"NulInTheMessage", "KELPO.ADV", Made::kFile, std::string("HEL\0LO\nWORLD\n", 13), 13,
                kExitNormal, ""},
        BadFile{"MessageEndedByCrAlone", "KELPO.ADV", Made::kFile, "| note\rHELLO\rWORLD\r", 19, kExitNormal, ""},
        BadFile{"MessageWithNoLastLineEnd", "KELPO.ADV", Made::kFile, "HELLO", 5, kExitNormal, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo::testing
