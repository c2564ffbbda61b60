// KELPO.DAT and KELPO.ADV as a user's disk may hold them: huge, binary, one
// endless line, NUL bytes, lines ended by CR alone or a last line with no
// end. Each whole run ends as the loading rules say, and reads through a
// fixed buffer: the run's memory does not grow with the file. Huge contents
// are written in pieces, never held whole by the test; a sparse file stands
// for a huge file of zeros.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "hardening/memory_use.h"
#include "pc/exit_codes.h"
#include "support/kelpo_run.h"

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
  kFile,      // the bytes as given
  kSparse,    // a file of `bytes` zeros that takes no disk room
  kRepeated,  // the pattern repeated to `bytes`
};

struct BadFile {
  const char* name;
  const char* file;  // KELPO.DAT or KELPO.ADV
  Made made;
  std::string pattern;
  size_t bytes;
  int exit_code;
  std::string row1;
  // What the run loaded from the file: the first joke's two lines for
  // KELPO.DAT, the message's two lines for KELPO.ADV.
  std::array<std::string, 2> loaded;
};

// What the run in the child process ends with, sent back over a pipe.
struct Outcome {
  int exit_code = -1;
  long start_rss_kb = 0;
  char row1[81] = {};
  // The two lines loaded, each cut to 80 bytes; they may hold NUL bytes.
  std::array<std::array<char, 80>, 2> loaded = {};
  std::array<size_t, 2> loaded_bytes = {};
};

void PutLoaded(Outcome& outcome, int line, const std::string& text) {
  outcome.loaded_bytes[line] = std::min(text.size(), outcome.loaded[line].size());
  std::copy_n(text.begin(), outcome.loaded_bytes[line], outcome.loaded[line].begin());
}

std::string Loaded(const Outcome& outcome, int line) {
  return std::string(outcome.loaded[line].data(), outcome.loaded_bytes[line]);
}

// The pattern repeated to bytes, written to path a piece at a time.
bool WriteRepeated(const std::string& path, const std::string& pattern, size_t bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::string chunk;
  while (chunk.size() < 64 * 1024) chunk += pattern;
  size_t written = 0;
  while (written < bytes) {
    const size_t count = std::min(chunk.size(), bytes - written);
    const ssize_t put = ::write(fd, chunk.data(), count);
    if (put <= 0) break;
    written += static_cast<size_t>(put);
  }
  ::close(fd);
  return written == bytes;
}

class BadDataFileTest : public KelpoRunTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void LayOutBadFile() {
    const BadFile& bad = GetParam();
    const std::string path = (folder_ / bad.file).string();
    std::filesystem::remove(path);
    switch (bad.made) {
      case Made::kFile: Write(bad.file, bad.pattern); break;
      case Made::kSparse:
        ASSERT_EQ(::truncate((Write(bad.file, ""), path.c_str()), static_cast<off_t>(bad.bytes)), 0);
        break;
      case Made::kRepeated: ASSERT_TRUE(WriteRepeated(path, bad.pattern, bad.bytes)); break;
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
        Program program(MakePc(""));
        outcome.exit_code = RunKelpo(program);
        std::snprintf(outcome.row1, sizeof outcome.row1, "%s", Row(1).c_str());
        const bool jokes = std::string(GetParam().file) == "KELPO.DAT";
        PutLoaded(outcome, 0, jokes ? program.jokes[0].line1 : program.messages.line1);
        PutLoaded(outcome, 1, jokes ? program.jokes[0].line2 : program.messages.line2);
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
  EXPECT_EQ(outcome.row1, bad.row1);
  EXPECT_EQ(Loaded(outcome, 0), bad.loaded[0]);
  EXPECT_EQ(Loaded(outcome, 1), bad.loaded[1]);
  EXPECT_EQ(Record(), RecordHolding(" 5"));

  const long growth_kb = peak_rss_kb - outcome.start_rss_kb;
  std::printf("%s: %zu bytes, peak %ld KiB, growth during the run %ld KiB\n", bad.name, bad.bytes,
              peak_rss_kb, growth_kb);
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
// The exit report's first row, after the End key at 100 s.
const std::string kReport = "Vga Screen By: KELPO project";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFileTest,
    ::testing::Values(
        BadFile{"HugeJokesFile", "KELPO.DAT", Made::kRepeated, Coded("KNOCK KNOCK\nWHO IS THERE\n"), 200 * kMiB,
                kExitNormal, kReport, {"KNOCK KNOCK", "WHO IS THERE"}},
        BadFile{"HugeJokesFileOfZeros", "KELPO.DAT", Made::kSparse, "", 200 * kMiB, kExitErrorReport, kError14,
                {"", ""}},
        BadFile{"EndlessJokeLine", "KELPO.DAT", Made::kRepeated, Coded("A"), 100 * kMiB, kExitErrorReport, kError14,
                {"", ""}},
        BadFile{"BinaryJokesFile", "KELPO.DAT", Made::kFile, AllByteValues(), 4096, kExitErrorReport, kError5,
                {"", ""}},
        BadFile{"NulInAJokeLine", "KELPO.DAT", Made::kFile, Coded("KNOCK") + '\0' + Coded("KNOCK\nWHO\n"), 16,
                kExitErrorReport, kError5, {"", ""}},
        BadFile{"JokesEndedByCrAlone", "KELPO.DAT", Made::kFile, Coded("KNOCK") + '\r' + Coded("WHO") + '\r', 10,
                kExitNormal, kReport, {"KNOCK", "WHO"}},
        BadFile{"JokesWithNoLastLineEnd", "KELPO.DAT", Made::kFile, Coded("KNOCK\nWHO"), 9, kExitNormal, kReport,
                {"KNOCK", "WHO"}},
        BadFile{"HugeMessageFileOfComments", "KELPO.ADV", Made::kRepeated, "| a comment line of some length\n",
                200 * kMiB, kExitNormal, kReport, {"", ""}},
        BadFile{"HugeMessageFileOfZeros", "KELPO.ADV", Made::kSparse, "", 200 * kMiB, kExitErrorReport, kError14,
                {"", ""}},
        BadFile{"EndlessMessageLine", "KELPO.ADV", Made::kRepeated, "A", 100 * kMiB, kExitErrorReport, kError14,
                {"", ""}},
        // Bytes 0-9, then LF; 11 and 12, then CR: two message lines.
        BadFile{"BinaryMessageFile", "KELPO.ADV", Made::kFile, AllByteValues(), 4096, kExitNormal, kReport,
                {std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10), "\x0b\x0c"}},
        BadFile{"NulInTheMessage", "KELPO.ADV", Made::kFile, std::string("HEL\0LO\nWORLD\n", 13), 13,
                kExitNormal, kReport, {std::string("HEL\0LO", 6), "WORLD"}},
        BadFile{"MessageEndedByCrAlone", "KELPO.ADV", Made::kFile, "| note\rHELLO\rWORLD\r", 19, kExitNormal,
                kReport, {"HELLO", "WORLD"}},
        BadFile{"MessageWithNoLastLineEnd", "KELPO.ADV", Made::kFile, "HELLO", 5, kExitNormal, kReport,
                {"HELLO", ""}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace kelpo::testing
