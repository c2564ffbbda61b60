// The built KELPO.EXE itself: the room for the usage record in the delivered
// file, and copies of it run from a temp dir with their output going to a
// file (no terminal, no display), so the final text screen is printed.
#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "pc/exit_codes.h"
#include "support/program_copy.h"
#include "support/test_names.h"

namespace kelpo::testing {
namespace {

class ProgramFileTest : public ::testing::Test {
 protected:
  void CopyProgram() const { copy_.CopyProgramInto(folder_); }
  void WriteRecord(const std::string& count_text) const {
    std::fstream file(folder_ / "KELPO.EXE", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(kRecordAt);
    file << RecordHolding(count_text);
  }
  std::string Record() const { return ProgramCopy::Record(folder_); }

  // Runs the program from run_in with the tail; its exit code. Its standard
  // input is the shell redirection or pipe keys gives, by default no input.
  int Run(const std::filesystem::path& program, const std::filesystem::path& run_in, const std::string& tail,
          const std::string& keys = "</dev/null") {
    return RunTo(program, run_in, tail, keys, ">'" + (folder_ / "out.txt").string() + "'");
  }
  // The same with standard output sent as out says (">/dev/full"); a run
  // still going after 20 s is killed. A run ended by a signal gives
  // 128 + the signal, as the shell reports it.
  int RunTo(const std::filesystem::path& program, const std::filesystem::path& run_in,
            const std::string& tail, const std::string& keys, const std::string& out) {
    std::filesystem::remove(folder_ / "out.txt");
    const std::string command = "cd '" + run_in.string() + "' && " + keys +
                                " timeout -s KILL 20 env -u DISPLAY -u WAYLAND_DISPLAY '" + program.string() +
                                "' " + tail + " 2>'" + (folder_ / "err.txt").string() + "' " + out;
    const int status = std::system(("bash -c " + ShellQuoted(command)).c_str());
    output_ = std::filesystem::exists(folder_ / "out.txt") ? ReadAll(folder_ / "out.txt") : "";
    errors_ = ReadAll(folder_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  ProgramCopy copy_;
  const std::filesystem::path& folder_ = copy_.Folder();
  std::string output_;
  std::string errors_;
};

TEST_F(ProgramFileTest, DeliveredFileKeepsZerosAroundTheRecord) {
  const std::string file = ReadAll(DeliveredProgram());
  constexpr size_t kMargin = 4096;
  ASSERT_GT(file.size(), kRecordAt + 10 + kMargin);
  const std::string around = file.substr(kRecordAt - kMargin, 10 + 2 * kMargin);
  EXPECT_EQ(around.find_first_not_of('\0'), std::string::npos);
}

struct CarriedCount {
  const char* before;
  const char* after;
};

class CarriedCountTest : public ProgramFileTest, public ::testing::WithParamInterface<CarriedCount> {};

// The count written into the room is data the program never runs or reads
// as its own: a copy that carries one starts, counts on, and starts again.
TEST_P(CarriedCountTest, ProgramCarryingACountStillRuns) {
  CopyProgram();
  WriteRecord(GetParam().before);
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-x"), kExitUnknownCommand);
  EXPECT_EQ(output_, kComplaintOutput);
  EXPECT_EQ(Record(), RecordHolding(GetParam().after));
  // Written back whole, the program must still be one that runs.
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-x"), kExitUnknownCommand);
}

INSTANTIATE_TEST_SUITE_P(Counts, CarriedCountTest,
                         ::testing::Values(CarriedCount{"", " 1"}, CarriedCount{" 41", " 42"},
                                           CarriedCount{" 9999997", " 9999998"}),
                         [](const auto& info) { return "Carrying" + CountName(info.param.before); });

TEST_F(ProgramFileTest, StartedFromAnotherDirectoryItCannotFindItself) {
  CopyProgram();
  std::filesystem::create_directory(folder_ / "elsewhere");
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_ / "elsewhere", ""), kExitFileProblem);
  EXPECT_EQ(output_,
            "Can not find KELPO.EXE\n"
            "-Please do not rename KELPO.EXE\n"
            "-Please do not run under different directory.\n");
  EXPECT_EQ(Record(), std::string(10, '\0'));
}

TEST_F(ProgramFileTest, CountTooLargeEndsWithItsErrorCode) {
  CopyProgram();
  WriteRecord(" 9999999");
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, ""), kExitErrorReport);
  EXPECT_EQ(output_, "Error Code:  59\nPlease report error(s) to the author.\n");
}

// With its screen in a file and no display, the program takes its keys from
// standard input: a pipe or a file, each byte as typed.
const std::string kHelpEnded = std::string(24, '\n') + "More? No, Yes\n";

TEST_F(ProgramFileTest, KeyFromAPipeEndsTheHelp) {
  CopyProgram();
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-?", "printf n |"), kExitNormal);
  EXPECT_EQ(output_, kHelpEnded);
}

TEST_F(ProgramFileTest, KeysFromAFileTurnThePageAndEndTheHelp) {
  CopyProgram();
  std::ofstream(folder_ / "keys.txt") << "Yx";
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-?", "<keys.txt"), kExitNormal);
  EXPECT_EQ(output_, kHelpEnded);
}

// With no terminal the text show, like the graphics show, has nowhere to be
// seen: the start is counted and ends at once with one line, whether keys
// could come or not.
TEST_F(ProgramFileTest, TextShowWithoutATerminalEndsAtOnce) {
  CopyProgram();
  for (const char* keys : {"</dev/null", "(sleep 2; printf '\\033[F') |"}) {
    EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-T", keys), kExitNoDisplay) << keys;
    EXPECT_EQ(errors_, "KELPO.EXE: the text-mode show needs a terminal or a display\n");
    EXPECT_EQ(output_, "");
  }
  EXPECT_EQ(Record(), RecordHolding(" 2"));
}

// The other side: the help screen, which waits for keys, is still written
// out; the text show's end by key is the exit report's (text tests).
TEST_F(ProgramFileTest, HelpWithoutATerminalIsStillWrittenOut) {
  CopyProgram();
  EXPECT_EQ(Run(folder_ / "KELPO.EXE", folder_, "-?"), kExitNormal);
  EXPECT_EQ(output_.rfind(' ', 0), 0u);
  EXPECT_EQ(errors_, "");
}

struct LostOutput {
  const char* name;
  const char* tail;
};

class LostOutputTest : public ProgramFileTest, public ::testing::WithParamInterface<LostOutput> {};

// The screens written to standard output are what such a run gives: when
// they do not reach it, the run says so and fails.
TEST_P(LostOutputTest, ToAFullDiskIsSaidAndFails) {
  CopyProgram();
  EXPECT_EQ(RunTo(folder_ / "KELPO.EXE", folder_, GetParam().tail, "</dev/null", ">/dev/full"),
            kExitOutputLost);
  EXPECT_EQ(errors_, "KELPO.EXE: standard output: No space left on device\n");
}

// A reader that went away ends the run by SIGPIPE, quietly, as any program.
TEST_P(LostOutputTest, ToAClosedPipeEndsQuietly) {
  CopyProgram();
  EXPECT_EQ(RunTo(folder_ / "KELPO.EXE", folder_, GetParam().tail, "{ sleep 0.5; </dev/null",
                  "; } | true; exit ${PIPESTATUS[0]}"),
            128 + SIGPIPE);
  EXPECT_EQ(errors_, "");
}

INSTANTIATE_TEST_SUITE_P(Runs, LostOutputTest,
                         ::testing::Values(LostOutput{"Help", "-?"}, LostOutput{"Complaint", "-x"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo::testing
