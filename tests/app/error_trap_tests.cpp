// The error trap's table: by error number and LoadStage, the words on the
// screen, the run going on, or the number alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/error_trap.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "support/headless_machine.h"

namespace kelpo::testing {
namespace {

// Stands for "the trap returned: the run goes on at the graphics show".
constexpr int kResumes = -1;

struct TrapCase {
  const char* name;
  int16_t error;
  float stage;
  int outcome;
  std::vector<std::string> rows;  // empty: the screen is left as it was
};

const std::vector<std::string> kProgramFileRows = {
    "Can not find KELPO.EXE",
    "-Please do not rename KELPO.EXE",
    "-Please do not run under different directory.",
};
const std::vector<std::string> kJokesFileRows = {
    "Can not find KELPO.DAT",
    "-KELPO.DAT contain Jokes data",
    "-Use -J to turn off Joke and program will not search for KELPO.DAT",
};
const std::vector<std::string> kDiskRows = {
    "Can not write data to disk",
    "-Please do not write protected disk.",
};
std::vector<std::string> Report(const std::string& code) {
  return {"Error Code: " + code, "Please report error(s) to the author."};
}

class ErrorTrapTest : public ::testing::TestWithParam<TrapCase>, public HeadlessMachine {
 protected:
  std::string Row(int row) const { return TrimmedRow(pc.text, row); }
};

TEST_P(ErrorTrapTest, DecidesByNumberAndStage) {
  const TrapCase& c = GetParam();
  // What the screen and keyboard held when the step failed.
  pc.text.MoveCursor(5, 1);
  pc.text.PutText("BEFORE");
  pc.keyboard.SetKeyboardFlags(keyflag::kCapsLock);
  program.startup.LoadStage = c.stage;

  int outcome = kResumes;
  try {
    ErrorTrap(program, c.error);
  } catch (const ProgramEnded& ended) {
    outcome = ended.exit_code;
  }
  EXPECT_EQ(outcome, c.outcome);
  if (c.rows.empty()) {
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(5), "BEFORE");
  } else {
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), c.rows[i]);
    for (int row = static_cast<int>(c.rows.size()) + 1; row <= kTextRows; ++row)
      EXPECT_EQ(Row(row), "") << row;
  }
  EXPECT_EQ(pc.keyboard.KeyboardFlags(), keyflag::kCapsLock);
  EXPECT_EQ(program.startup.LoadStage, c.stage);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorTrapTest,
    ::testing::Values(TrapCase{"NotFoundProgramFile", 53, 1, kExitFileProblem, kProgramFileRows},
                      TrapCase{"NotFoundJokesFile", 53, 2, kExitFileProblem, kJokesFileRows},
                      TrapCase{"NotFoundMessageFile", 53, 3, kResumes, {}},
                      TrapCase{"NotFoundElsewhere", 53, 0, kExitSilentFileError, {}},
                      TrapCase{"RefusedProgramFile", 70, 1, kExitFileProblem, kDiskRows},
                      TrapCase{"RefusedJokesFile", 70, 2, kExitSilentFileError, {}},
                      TrapCase{"RefusedMessageFile", 70, 3, kExitSilentFileError, {}},
                      TrapCase{"RefusedElsewhere", 70, 0, kExitSilentFileError, {}},
                      TrapCase{"OverflowInTheShow", 6, 0, kExitErrorReport, Report(" 6")},
                      TrapCase{"BadRecordLength", 59, 1, kExitErrorReport, Report(" 59")},
                      TrapCase{"PastEndOfJokes", 62, 2, kExitErrorReport, Report(" 62")},
                      TrapCase{"IllegalCallReadingMessages", 5, 3, kExitErrorReport, Report(" 5")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorTrapColoursTest, WordsInTheirColoursAndTheReportInPlainGrey) {
  HeadlessMachine machine;
  Pc& pc = machine.pc;
  Program& program = machine.program;
  pc.text.SetTextColour(14, 4);  // whatever the failed step left
  program.startup.LoadStage = 1;
  EXPECT_THROW(ErrorTrap(program, kFileNotFound), ProgramEnded);
  EXPECT_EQ(pc.text.Cell(1, 1), (TextCell{'C', 8, 0}));
  EXPECT_EQ(pc.text.Cell(1, 14), (TextCell{'K', 31, 0}));  // background 8: blinking white
  EXPECT_EQ(pc.text.Cell(2, 1), (TextCell{'-', 14, 0}));
  EXPECT_EQ(pc.text.Cell(2, 16), (TextCell{'r', 15, 0}));

  program.startup.LoadStage = 0;
  pc.text.SetTextColour(14, 4);
  EXPECT_THROW(ErrorTrap(program, kOverflow), ProgramEnded);
  EXPECT_EQ(pc.text.Cell(1, 1), (TextCell{'E', 7, 0}));
  EXPECT_EQ(pc.text.Cell(2, 37), (TextCell{'.', 7, 0}));
}

}  // namespace
}  // namespace kelpo::testing
